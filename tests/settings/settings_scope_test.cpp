#include <gtest/gtest.h>

#include <algorithm>

#include "json/json.h"
#include "settings/settings_scope.h"
#include "store/settings_patch.h"

namespace qc::settings {
namespace {

// This machine with project "app"; "Studio" connected and sharing, with two projects named
// "app"; "Laptop" offline; "Pi" connected but not sharing yet.
struct World {
  Settings local;
  std::vector<EnvironmentEntry> entries;

  World() {
    local.workspace = WorkspaceMode::Local;
    local.confirm_delete = true;
    Settings studio;
    studio.workspace = WorkspaceMode::Worktree;
    studio.confirm_delete = false;  // a machine key: never shown from there
    studio.project_overrides["/s/app"] = *json::read(R"({"default_model":"claude:opus"})").value;
    Settings laptop;
    entries = {
        {"here", {{"app", "/l/app"}}, std::nullopt, local, true},
        {"Studio", {{"app", "/s/app"}, {"tools", "/s/tools"}, {"app", "/s/app2"}}, "studio", studio, true},
        {"Laptop", {{"lib", "/o/lib"}, {"app", "/o/app"}}, "laptop", laptop, false},
        {"Pi", {{"app", "/p/app"}}, "pi", std::nullopt, true},
    };
  }
};

std::vector<std::string> target_names(const ScopedSettings& scoped) {
  std::vector<std::string> names;
  for (const auto& t : scoped.targets) names.push_back(t.label + (t.project ? ":" + *t.project : ""));
  return names;
}

TEST(Scope, TargetsAndNoticesFollowTheSelection) {
  using EC = EnvironmentChoice;
  struct Case {
    const char* name;
    SettingsScope scope;
    std::vector<std::string> targets;
    std::optional<std::string> notice;
  };
  const std::vector<Case> cases = {
      {"all, no project: offline and not sharing left out", {std::nullopt, EC::all()}, {"here", "Studio"}, {}},
      {"this machine", {std::nullopt, EC::this_machine()}, {"here"}, {}},
      {"a linked one", {std::nullopt, EC::remote("studio")}, {"Studio"}, {}},
      {"offline", {std::nullopt, EC::remote("laptop")}, {}, "Laptop is offline; its settings stay as they are."},
      {"not sharing", {std::nullopt, EC::remote("pi")},
       {}, "Pi doesn't share its settings yet. Update the app there to edit them here."},
      {"removed", {std::nullopt, EC::remote("gone")}, {}, "That environment is no longer connected."},
      {"one project on several, same name twice", {"app", EC::all()},
       {"here:/l/app", "Studio:/s/app", "Studio:/s/app2"}, {}},
      {"one project on this machine", {"app", EC::this_machine()}, {"here:/l/app"}, {}},
      {"a project only offline", {"lib", EC::all()}, {}, "lib isn't a project on the selected environments."},
      {"a project missing on the chosen one", {"tools", EC::this_machine()},
       {}, "tools isn't a project on the selected environments."},
  };
  const World world;
  for (const auto& c : cases) {
    const ScopedSettings scoped = compute_scoped_settings(world.local, c.scope, true, world.entries);
    EXPECT_EQ(target_names(scoped), c.targets) << c.name;
    EXPECT_EQ(scoped.notice, c.notice) << c.name;
    if (c.notice) {
      EXPECT_EQ(scoped.settings, world.local) << c.name;
    }
  }
}

TEST(Scope, NoEnvironmentsAtAll) {
  const Settings local;
  EXPECT_EQ(compute_scoped_settings(local, {}, true, {}).notice, "No connected environment shares its settings.");
  EXPECT_EQ(compute_scoped_settings(local, {std::nullopt, EnvironmentChoice::this_machine()}, true, {}).notice,
            "That environment is no longer connected.");
}

TEST(Scope, MixedOverriddenAndShownValues) {
  const World world;
  const ScopedSettings all = compute_scoped_settings(world.local, {}, true, world.entries);
  ASSERT_EQ(all.mixed.size(), 1u);
  EXPECT_EQ(all.mixed.at("workspace"), (std::vector<MixedValue>{{"here", "Local"}, {"Studio", "Worktree"}}));
  EXPECT_TRUE(all.overridden.empty());

  const ScopedSettings app = compute_scoped_settings(world.local, {"app", EnvironmentChoice::all()}, true, world.entries);
  EXPECT_EQ(app.overridden, (std::set<std::string>{"default_model"}));
  EXPECT_EQ(app.mixed.at("default_model"),
            (std::vector<MixedValue>{{"here", "Automatic"}, {"Studio", "Claude:opus"}, {"Studio", "Automatic"}}));
  EXPECT_EQ(app.targets[1].settings.default_model, "claude:opus");

  // A linked environment chosen: its scoped values show, this machine's machine values too.
  const ScopedSettings studio =
      compute_scoped_settings(world.local, {std::nullopt, EnvironmentChoice::remote("studio")}, true, world.entries);
  EXPECT_EQ(studio.settings.workspace, WorkspaceMode::Worktree);
  EXPECT_TRUE(studio.settings.confirm_delete);
  EXPECT_TRUE(studio.targets[0].settings.confirm_delete);
  EXPECT_EQ(studio.settings.project_overrides, world.local.project_overrides);
}

TEST(Scope, OtherPagesEditThisMachineAlone) {
  const World world;
  const ScopedSettings scoped =
      compute_scoped_settings(world.local, {"app", EnvironmentChoice::remote("laptop")}, false, world.entries);
  EXPECT_EQ(target_names(scoped), std::vector<std::string>{""});
  EXPECT_FALSE(scoped.notice);
  EXPECT_EQ(scoped.settings, world.local);
  for (const auto& row : scoped_rows()) EXPECT_FALSE(row_scope(scoped, row.id)) << row.id;
}

TEST(Scope, RowLocksAndTags) {
  const World world;
  struct Case {
    SettingsScope scope;
    const char* row;
    std::optional<std::string> lock;
    bool project_scope;
    bool overridden;
    bool mixed;
  };
  const std::string whole = "Applies to the whole environment. Pick All projects to change it.";
  const std::vector<Case> cases = {
      {{}, "storage-worktrees-location", {}, false, false, false},
      {{"app", EnvironmentChoice::all()}, "storage-worktrees-location", whole, false, false, false},
      {{"app", EnvironmentChoice::all()}, "provider-update-checks", whole, false, false, false},
      {{"app", EnvironmentChoice::all()}, "default-model", {}, true, true, true},
      {{}, "new-threads", {}, false, false, true},
      {{std::nullopt, EnvironmentChoice::remote("laptop")}, "new-threads",
       "Laptop is offline; its settings stay as they are.", false, false, false},
      {{"lib", EnvironmentChoice::all()}, "default-model", "lib isn't a project on the selected environments.", true,
       false, false},
  };
  for (const auto& c : cases) {
    const auto state = row_scope(compute_scoped_settings(world.local, c.scope, true, world.entries), c.row);
    ASSERT_TRUE(state) << c.row;
    EXPECT_EQ(state->lock, c.lock) << c.row;
    EXPECT_EQ(state->project_scope, c.project_scope) << c.row;
    EXPECT_EQ(state->overridden, c.overridden) << c.row;
    EXPECT_EQ(state->mixed.has_value(), c.mixed) << c.row;
  }
  EXPECT_FALSE(row_scope(compute_scoped_settings(world.local, {}, true, world.entries), "chat-width"));
}

TEST(Scope, EveryRowKeyIsScoped) {
  EXPECT_EQ(scoped_rows().size(), 24u);
  EXPECT_EQ(scoped_keys().size(), 27u);
  for (std::size_t i = 0; i < scoped_keys().size(); ++i) EXPECT_EQ(scoped_keys()[i], environment_setting_key(i));
  for (const auto& row : scoped_rows())
    for (const auto key : row.keys) EXPECT_TRUE(is_environment_setting(key)) << row.id;
}

TEST(Scope, ValueTexts) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"null", "Automatic"}, {"true", "On"},          {"false", "Off"},           {R"("")", "Empty"},
      {R"("acceptEdits")", "AcceptEdits"},             {R"("claude:haiku")", "Claude:haiku"},
      {R"("repo_conventions")", "Repo conventions"},   {"14", "14"},               {R"("ßx")", "SSx"},
      {"[1,2]", "[1,2]"},
  };
  for (const auto& [json_text, shown] : cases)
    EXPECT_EQ(scope_value_text(*json::read(json_text).value), shown) << json_text;
}

// A linked environment's project override of the wrong type: the project shows its environment's
// values and the override map itself is kept as it was.
TEST(Scope, WrongTypedOverrideOfferedByAnEnvironment) {
  World world;
  world.entries[1].settings->project_overrides["/s/app"] =
      *json::read(R"({"inactive_days":"ten","workspace":"local"})").value;
  const ScopedSettings scoped =
      compute_scoped_settings(world.local, {"app", EnvironmentChoice::remote("studio")}, true, world.entries);
  ASSERT_EQ(scoped.targets.size(), 2u);
  EXPECT_EQ(scoped.targets[0].settings.workspace, WorkspaceMode::Worktree);
  EXPECT_EQ(scoped.targets[0].settings.inactive_days, 3u);
  EXPECT_TRUE(scoped.overridden.count("inactive_days"));
}

}  // namespace
}  // namespace qc::settings
