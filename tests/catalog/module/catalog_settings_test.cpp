#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/module/catalog_settings.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_fixture.h"

namespace qc::catalog {
namespace {

class CatalogSettings : public test::SettingsStoreTest {
 protected:
  jobs::Jobs jobs_;
  settings::SettingsService service_{jobs_};
};

TEST_F(CatalogSettings, TheCatalogFollowsTheProvidersAndTheModelOrder) {
  auto services = CatalogServices::defaults(jobs_);
  services.jobs = nullptr;  // probes are only marked: nothing is started
  Catalog catalog(std::move(services), service_.snapshot().providers, {});
  link_catalog_settings(catalog, service_);
  const auto before = catalog.entries().size();

  service_.update([](Settings& s) {
    ProviderInstance work;
    work.id = "work";
    work.custom_models = {{"a", ""}, {"b", ""}};
    s.providers.push_back(work);
  });
  ASSERT_EQ(catalog.entries().size(), before + 1);
  const auto* work = catalog.entry("work");
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->probing);
  EXPECT_TRUE(work->models.empty());  // until its first probe or rebuild

  service_.update([](Settings& s) { s.model_order = {"work:b"}; });
  work = catalog.entry("work");
  ASSERT_EQ(work->models.size(), 2u);
  EXPECT_EQ(work->models[0].id, "b");
  EXPECT_EQ(work->models[1].id, "a");

  // Hiding a model: the catalog's views hear of it and its dropdowns leave the model out.
  const auto options_of_work = [&] {
    std::vector<std::string> keys;
    for (const auto& group : catalog.model_dropdown_groups(false))
      for (const auto& option : group.options)
        if (option.value.rfind("work:", 0) == 0) keys.push_back(option.value);
    return keys;
  };
  EXPECT_EQ(options_of_work(), (std::vector<std::string>{"work:b", "work:a"}));
  int changes = 0;
  QObject::connect(&catalog, &Catalog::changed, [&] { ++changes; });
  service_.update([](Settings& s) { s.hidden_models = {"work:b"}; });
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(options_of_work(), std::vector<std::string>{"work:a"});
  service_.update([](Settings& s) { s.notify = !s.notify; });  // not the catalog's
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace qc::catalog
