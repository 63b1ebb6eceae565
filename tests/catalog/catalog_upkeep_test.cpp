// The catalog following the settings, probe reports and initialize replies, and its favourites.
// No jobs are given, so a probe only marks the entry; its report is applied by hand.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog_fixture.h"

namespace qc::catalog {
namespace {

using namespace test;
using Strings = std::vector<std::string>;

struct Fixture {
  std::vector<ProviderInstance> settings;
  Strings order;
  Strings saved_favorites;
  Strings hidden;
  std::unique_ptr<Catalog> catalog;
  int changes = 0;

  explicit Fixture(std::vector<ProviderInstance> providers, Strings favorites = {}) : settings(providers) {
    CatalogServices s;
    s.provider_instances = [this] { return settings; };
    s.model_order = [this] { return order; };
    s.is_model_hidden = [this](const std::string& key) {
      return std::find(hidden.begin(), hidden.end(), key) != hidden.end();
    };
    s.update_checks = [] { return false; };
    s.set_favorites = [this](Strings keys) { saved_favorites = std::move(keys); };
    s.now_ms = [] { return std::int64_t{1000}; };
    catalog = std::make_unique<Catalog>(std::move(s), providers, std::move(favorites));
    QObject::connect(catalog.get(), &Catalog::changed, [this] { ++changes; });
  }
  const CatalogEntry& at(const std::string& id) { return *catalog->entry(id); }
};

ProbeData claude_data(Strings model_ids) {
  ProbeData d;
  for (auto& id : model_ids) d.models.push_back(model("claude", id));
  return d;
}

TEST(CatalogProbes, MarksAndAppliesReports) {
  Fixture f({instance("claude"), instance("pi", Provider::Pi), instance("off", Provider::Pi, false)});
  f.catalog->probe_all_providers();
  EXPECT_TRUE(f.at("claude").probing);
  EXPECT_EQ(f.at("claude").status, ProbeStatus::checking());
  EXPECT_EQ(f.at("off").status, ProbeStatus::off());
  EXPECT_FALSE(f.at("off").probing);  // a disabled instance is never started
  const auto generation = f.catalog->generation();
  f.catalog->probe_provider("claude");  // one probe per instance at a time
  EXPECT_EQ(f.catalog->generation(), generation);

  ProbeData data = claude_data({"opus", "sonnet"});
  data.version = "2.1.348";
  data.account_email = "a@b.c";
  data.usage = parse(R"({"five_hour":{}})");
  data.commands = {{"compact", "", "", false}};
  f.catalog->apply_probe_report("claude", {data, "2.2.0"});
  const auto& claude = f.at("claude");
  EXPECT_FALSE(claude.probing);
  EXPECT_EQ(claude.probed_at, 1000);
  EXPECT_EQ(claude.status, ProbeStatus::ready());
  EXPECT_EQ(ids(claude.models), (Strings{"opus", "sonnet"}));
  EXPECT_EQ(claude.latest_version, "2.2.0");
  EXPECT_EQ(claude.version, "2.1.348");

  // A later Claude probe without models keeps them (and account and latest version), but takes
  // the new version; a failing one keeps its models too.
  f.catalog->probe_provider("claude");
  EXPECT_EQ(f.at("claude").status, ProbeStatus::ready());  // the last status stays visible
  ProbeData bare;
  bare.version = "2.1.349";
  f.catalog->apply_probe_report("claude", {bare, std::nullopt});
  EXPECT_EQ(ids(f.at("claude").models), (Strings{"opus", "sonnet"}));
  EXPECT_EQ(f.at("claude").version, "2.1.349");
  EXPECT_EQ(f.at("claude").account_email, "a@b.c");
  EXPECT_EQ(f.at("claude").latest_version, "2.2.0");
  EXPECT_EQ(f.at("claude").commands.size(), 1u);
  f.catalog->apply_probe_report("claude", {ProbeStatus::failed("boom"), std::nullopt});
  EXPECT_EQ(f.at("claude").status, ProbeStatus::failed("boom"));
  EXPECT_EQ(f.at("claude").models.size(), 2u);

  // A failing Pi probe empties its probed models; custom models stay.
  f.settings[1].custom_models = {{"stub/custom", ""}};
  f.catalog->sync_providers_from_settings();
  ProbeData pi;
  pi.models = {model("pi", "stub/a", Provider::Pi)};
  f.catalog->apply_probe_report("pi", {pi, std::nullopt});
  EXPECT_EQ(ids(f.at("pi").models), (Strings{"stub/a", "stub/custom"}));
  f.catalog->apply_probe_report("pi", {ProbeStatus::missing(), std::nullopt});
  EXPECT_EQ(f.at("pi").status, ProbeStatus::missing());
  EXPECT_EQ(ids(f.at("pi").models), (Strings{"stub/custom"}));

  const auto before = f.catalog->generation();
  f.catalog->apply_probe_report("removed", {pi, std::nullopt});
  EXPECT_EQ(f.catalog->generation(), before);
}

TEST(CatalogSync, FollowsTheSettings) {
  Fixture f({instance("claude"), instance("pi", Provider::Pi)});
  f.catalog->apply_probe_report("claude", {claude_data({"opus"}), std::nullopt});
  f.catalog->apply_probe_report("pi", {ProbeStatus::failed("x"), std::nullopt});
  auto& entries = f.catalog->entries();

  // Unchanged settings start nothing.
  f.catalog->sync_providers_from_settings();
  EXPECT_FALSE(f.at("claude").probing);
  EXPECT_FALSE(f.at("pi").probing);

  // A new instance takes its place in the settings' order and is probed; a removed one goes.
  f.settings = {instance("new", Provider::Jcode), f.settings[0]};
  f.catalog->sync_providers_from_settings();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].instance.id, "new");
  EXPECT_EQ(entries[0].status, ProbeStatus::checking());
  EXPECT_TRUE(entries[0].probing);
  EXPECT_FALSE(f.catalog->entry("pi"));
  EXPECT_FALSE(f.at("claude").probing);

  // Only the name changed: rebuilt and probed again, data kept.
  f.settings[1].name = "Work";
  f.order = {"claude:custom"};
  f.settings[1].custom_models = {{"custom", ""}};
  f.catalog->sync_providers_from_settings();
  EXPECT_TRUE(f.at("claude").probing);
  EXPECT_EQ(f.at("claude").instance.name, "Work");
  EXPECT_EQ(ids(f.at("claude").models), (Strings{"custom", "opus"}));

  // Disabled: Off, models and account kept.
  f.catalog->apply_probe_report("claude", {ProbeStatus::failed("x"), std::nullopt});
  f.settings[1].enabled = false;
  f.catalog->sync_providers_from_settings();
  EXPECT_EQ(f.at("claude").status, ProbeStatus::off());
  EXPECT_FALSE(f.at("claude").probing);
  EXPECT_EQ(f.at("claude").models.size(), 2u);
}

TEST(CatalogInitializeReply, TakesAccountModelsAndCommands) {
  Fixture f({instance("claude")});
  const auto reply = [](const char* email, const char* plan, const char* models) {
    return parse(std::string(R"({"account":{"email":")") + email + R"(","subscriptionType":")" + plan +
                 R"("},"models":)" + models + R"(,"commands":[{"name":"c","builtin":true}]})");
  };
  f.catalog->apply_claude_initialize_reply(
      "claude",
      reply("a@b.c", "max", R"([{"value":"default","resolvedModel":"r"},{"value":"opus","resolvedModel":"r"}])"));
  EXPECT_EQ(f.at("claude").status, ProbeStatus::ready());
  EXPECT_EQ(f.at("claude").plan_label, "max Subscription");
  EXPECT_EQ(ids(f.at("claude").models), (Strings{"opus"}));
  ASSERT_TRUE(f.at("claude").default_model);
  EXPECT_EQ(f.at("claude").commands.size(), 1u);

  // Same e-mail, other plan: the plan stays. No models: models and default stay. Nothing
  // changed, so no change is announced.
  const int changes = f.changes;
  f.catalog->apply_claude_initialize_reply("claude", reply("a@b.c", "pro", "[]"));
  EXPECT_EQ(f.at("claude").plan_label, "max Subscription");
  EXPECT_EQ(ids(f.at("claude").models), (Strings{"opus"}));
  EXPECT_TRUE(f.at("claude").default_model);
  EXPECT_EQ(f.changes, changes);
  // A new e-mail replaces both.
  f.catalog->apply_claude_initialize_reply("claude", reply("x@y.z", "pro", "[]"));
  EXPECT_EQ(f.at("claude").account_email, "x@y.z");
  EXPECT_EQ(f.at("claude").plan_label, "pro Subscription");
  EXPECT_GT(f.changes, changes);
  // Data for an unknown instance is dropped.
  f.catalog->apply_claude_initialize_reply("nope", reply("a", "b", "[]"));
  EXPECT_EQ(f.catalog->entries().size(), 1u);
}

TEST(CatalogFavorites, ToggleMovesToTheEndAndSaves) {
  Fixture f({instance("claude")}, {"claude:a", "claude:b", "claude:c"});
  const auto b = model("claude", "b");
  f.catalog->toggle_favorite_model(b);
  EXPECT_EQ(f.catalog->favorites(), (Strings{"claude:a", "claude:c"}));
  f.catalog->toggle_favorite_model(b);
  EXPECT_EQ(f.catalog->favorites(), (Strings{"claude:a", "claude:c", "claude:b"}));
  EXPECT_EQ(f.saved_favorites, f.catalog->favorites());
}

TEST(CatalogDropdowns, GroupsLabelsAndCaptions) {
  auto work = instance("work");
  work.name = " Work ";
  Fixture f(
      {work, instance("pi", Provider::Pi), instance("jc", Provider::Jcode), instance("off", Provider::Pi, false)});
  auto legacy = model("work", "claude-opus-4-5");
  legacy.display_name = "Claude Opus 4.5";
  legacy.legacy = true;
  ProbeData claude;
  claude.models = {legacy, model("work", "hidden")};
  f.catalog->apply_probe_report("work", {claude, std::nullopt});
  auto pi_model = model("pi", "stub/m", Provider::Pi);
  pi_model.display_name = "Stub";
  pi_model.description = "Stub";
  ProbeData pi;
  pi.models = {pi_model};
  f.catalog->apply_probe_report("pi", {pi, std::nullopt});
  f.catalog->apply_probe_report("jc", {ProbeStatus::failed("no"), std::nullopt});
  f.hidden = {"work:hidden"};

  const auto groups = f.catalog->model_dropdown_groups(false);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].label, "Work");
  EXPECT_EQ(groups[0].options, (std::vector<ModelOption>{{"work:claude-opus-4-5", "Claude Opus 4.5 (legacy)"}}));
  EXPECT_EQ(groups[1].options, (std::vector<ModelOption>{{"pi:stub/m", "Stub · Stub"}}));
  EXPECT_EQ(groups[2].label, "jcode");
  EXPECT_EQ(groups[2].empty_caption, "Didn't list its models");
  EXPECT_EQ(f.catalog->model_dropdown_groups(true).size(), 2u);
}

TEST(CatalogUpdates, NoticeAndProbe) {
  Fixture f({instance("claude")});
  auto ok = f.catalog->finish_provider_update("claude", "claude update", {});
  EXPECT_TRUE(ok.success);
  EXPECT_EQ(ok.text, "Updated with claude update.");
  EXPECT_TRUE(f.at("claude").probing);
  auto failed = f.catalog->finish_provider_update("claude", "claude update", Failure("exit status 1"));
  EXPECT_FALSE(failed.success);
  EXPECT_EQ(failed.text, "claude update failed: exit status 1");
}

TEST(CatalogHealthTick, ProbesEveryIntervalUnlessSavingPower) {
  Fixture f({instance("claude")});
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  f.catalog->health_tick(t0, 300, true);
  EXPECT_FALSE(f.at("claude").probing);
  f.catalog->health_tick(t0, 0, false);
  EXPECT_FALSE(f.at("claude").probing);
  f.catalog->health_tick(t0, 300, false);
  EXPECT_TRUE(f.at("claude").probing);
  f.catalog->apply_probe_report("claude", {ProbeStatus::failed("x"), std::nullopt});
  f.catalog->health_tick(t0 + std::chrono::seconds(299), 300, false);
  EXPECT_FALSE(f.at("claude").probing);
  f.catalog->health_tick(t0 + std::chrono::seconds(300), 300, false);
  EXPECT_TRUE(f.at("claude").probing);
}

}  // namespace
}  // namespace qc::catalog
