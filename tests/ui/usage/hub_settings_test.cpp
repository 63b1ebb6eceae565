// The usage-hub editor's rules over a real settings service: the form, its one validation, the
// default name, removal by position, and the list following the settings.
#include <gtest/gtest.h>

#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/secrets.h"
#include "store/settings_edits.h"
#include "store/settings_store.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/usage/hub_settings.h"

namespace qc::ui::usage {
namespace {

struct Editor : ::testing::Test {
  qc::test::TempDir root;
  qc::test::ScopedEnv xdg{"XDG_CONFIG_HOME", root.path().c_str()};
  jobs::Jobs jobs;
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<HubSettings> hubs;
  void SetUp() override {
    settings_store::reset_for_tests();
    service = std::make_unique<settings::SettingsService>(jobs);
    hubs = std::make_unique<HubSettings>(service.get());
  }
  void TearDown() override {
    hubs.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  void type(const QString& name, const QString& url, const QString& key) {
    hubs->setName(name);
    hubs->setUrl(url);
    hubs->setKey(key);
  }
};

TEST_F(Editor, FormAddsHubsWithTheirKeysInTheSecrets) {
  EXPECT_TRUE(hubs->no_hubs_note());
  hubs->clear();
  EXPECT_TRUE(hubs->editing());
  EXPECT_FALSE(hubs->no_hubs_note()) << "with the form open, only the form";
  type("   ", "  ", "k");
  hubs->save();
  EXPECT_EQ(hubs->error(), "The hub needs a URL.");
  EXPECT_TRUE(hubs->editing());
  EXPECT_EQ(hubs->key_text(), "k") << "the form keeps its text";
  type("  ", " http://127.0.0.1:8317 ", "  secret ");
  hubs->save();
  EXPECT_FALSE(hubs->editing());
  EXPECT_EQ(hubs->error(), "");
  ASSERT_EQ(hubs->hubs().size(), 1);
  EXPECT_EQ(hubs->hubs()[0].name, "CLIProxyAPI");
  EXPECT_EQ(hubs->hubs()[0].detail, "CLI Proxy · http://127.0.0.1:8317");
  jobs.wait_idle();
  EXPECT_EQ(settings_store::usage_hubs_with_keys()[0].key, "secret");
}

TEST_F(Editor, CancelKeepsTheTextUntilTheFormOpensAgain) {
  hubs->clear();
  type("a", "b", "c");
  hubs->save();  // a URL: saved
  hubs->clear();
  type("x", "", "");
  hubs->save();
  hubs->cancel();
  EXPECT_FALSE(hubs->editing());
  EXPECT_EQ(hubs->error(), "");
  EXPECT_EQ(hubs->name_text(), "x");
  hubs->clear();
  EXPECT_EQ(hubs->name_text(), "");
  EXPECT_EQ(hubs->error(), "");
}

TEST_F(Editor, RemovalIsByPositionAndOtherKindsShowTheirName) {
  for (const char* url : {"http://one", "http://one", "http://three"}) {
    hubs->clear();
    type("Same", url, "");
    hubs->save();
  }
  service->update([](Settings& s) { s.usage_hubs[2].kind = "other"; });
  ASSERT_EQ(hubs->hubs().size(), 3);
  EXPECT_EQ(hubs->hubs()[2].detail, "other · http://three");
  hubs->remove(0);
  ASSERT_EQ(hubs->hubs().size(), 2);
  EXPECT_EQ(hubs->hubs()[0].detail, "CLI Proxy · http://one");
  hubs->remove(5);
  EXPECT_EQ(hubs->hubs().size(), 2);
}

TEST_F(Editor, FollowsHubsAddedElsewhere) {
  int changes = 0;
  QObject::connect(hubs.get(), &HubSettings::changed, [&] { ++changes; });
  service->update([](Settings& s) { settings_store::add_usage_hub(s, "Elsewhere", "http://e", ""); });
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(hubs->hubs()[0].name, "Elsewhere");
}

}  // namespace
}  // namespace qc::ui::usage
