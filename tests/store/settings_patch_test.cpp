#include "store/settings_patch.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "settings_fixture.h"
#include "store/settings_store.h"

namespace qc {
namespace {

using Store = test::SettingsServiceTest;
using J = json::Value;

J obj(const char* text) {
  auto read = json::read(text);
  EXPECT_TRUE(read) << text;
  return read ? *read.value : J();
}

Settings normalised() {
  Settings s;
  s.normalize();
  return s;
}

TEST(SettingsPatches, ApplyDropsTheWholePatchOnOneBadValue) {
  const Settings base = normalised();
  const struct {
    const char* values;
    std::function<void(const Settings&)> check;
  } cases[] = {
      {R"({"visible_threads": "9"})", [&](const Settings& s) { EXPECT_TRUE(s == base); }},
      {R"({"visible_threads": 9, "editor": 5})", [&](const Settings& s) { EXPECT_TRUE(s == base); }},
      {R"({"theme_mode": null})", [&](const Settings& s) { EXPECT_TRUE(s == base); }},
      {R"({"editor": null})", [](const Settings& s) { EXPECT_FALSE(s.editor); }},
      {R"({"no_such_key": 1, "visible_threads": 9})", [](const Settings& s) { EXPECT_EQ(s.visible_threads, 9u); }},
      {R"({"providers": []})",
       [](const Settings& s) {
         ASSERT_EQ(s.providers.size(), 2u);  // normalisation puts the built-in instances back
         EXPECT_EQ(s.providers[0].id, "claude");
       }},
      {R"({"send_shortcut": "mod_enter"})", [](const Settings& s) { EXPECT_TRUE(s.send_with_ctrl_enter); }},
      {R"({"project_overrides": {"/p": {"text_model": "x"}}})",
       [](const Settings& s) { EXPECT_EQ(s.project_overrides.at("/p")["text_model"], "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    c.check(apply_settings_patch(base, obj(c.values)));
  }
}

// The definition: the values laid over the record's JSON form, which is read back whole.
Settings round_trip_patch(const Settings& settings, const J& values) {
  J object = settings.to_json_value();
  for (const auto& [key, value] : values.items()) object[key] = value;
  auto read = Settings::from_json(object);
  Settings result = read ? *read : settings;
  result.normalize();
  return result;
}

TEST(SettingsPatches, ApplyEqualsTheRoundTripThroughTheJsonForm) {
  Settings base = normalised();
  base.providers[0].env = {EnvVar{"A", "1", false}};
  base.project_overrides["/p"] = obj(R"({"text_model": "x"})");
  base.colorway = "graphite";  // a legacy key the JSON form does not carry
  for (const char* values :
       {"{}", R"({"colorway": "bone"})", R"({"claude_bin": "/c", "providers": []})", R"({"pi_bin": 3})",
        R"({"providers": [{"id": "w", "kind": "jcode"}], "remotes": [{"id": "r"}]})",
        R"({"project_overrides": {}, "project_grouping_overrides": {"/a": "separate"}})",
        R"({"cleanup_inactive_worktrees": null, "inactive_days": 0, "health_check_secs": 18446744073709551615})",
        R"({"remote_port": 65536})", R"({"group_by_project": true, "legacy_sidebar": false})",
        R"({"submodules": {"top_level": null}, "send_with_ctrl_enter": true})"}) {
    SCOPED_TRACE(values);
    EXPECT_TRUE(apply_settings_patch(base, obj(values)) == round_trip_patch(base, obj(values)));
  }
}

TEST(SettingsPatches, ChangedSettingsListsTheNewValuesInKeyOrder) {
  Settings a = normalised();
  EXPECT_EQ(changed_settings(a, a), J::object());
  Settings b = a;
  b.chat_width = ChatWidth::Wide;
  EXPECT_EQ(json::write_compact(changed_settings(a, b)), R"({"chat_width":"wide"})");
  b.send_shortcut = SendShortcut::ModEnter;
  b.normalize();
  b.theme_mode = ThemeMode::Dark;
  EXPECT_EQ(json::write_compact(changed_settings(a, b)),
            R"({"theme_mode":"dark","send_shortcut":"mod_enter","send_with_ctrl_enter":true,"chat_width":"wide"})");

  // Override values are kept as given, so equal numbers of another kind count as a change.
  const struct {
    const char* before;
    const char* after;
    bool changed;
  } overrides[] = {
      {R"({"inactive_days": 1})", R"({"inactive_days": 1.0})", true},
      {R"({"inactive_days": 1})", R"({"inactive_days": 1})", false},
      {R"({"inactive_days": -1})", R"({"inactive_days": -1})", false},
      {R"({"text_model": ["a", {"b": 2.5}]})", R"({"text_model": ["a", {"b": 2.5}]})", false},
  };
  for (const auto& c : overrides) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    Settings x = a, y = a;
    x.project_overrides["/p"] = obj(c.before);
    y.project_overrides["/p"] = obj(c.after);
    EXPECT_EQ(changed_settings(x, y).contains("project_overrides"), c.changed);
  }
}

TEST(SettingsPatches, ScopedPatchTouchesOnlyScopedKeys) {
  Settings s = normalised();
  SettingsPatch patch;
  patch.values = obj(R"({"remote_key": "stolen", "text_model": "pi:x", "theme_mode": "dark"})");
  apply_scoped_patch(s, patch);
  EXPECT_EQ(s.text_model, "pi:x");
  EXPECT_EQ(s.remote_key, "");
  EXPECT_EQ(s.theme_mode, ThemeMode::System);

  // One rejected environment value drops all of them.
  Settings t = normalised();
  patch.values = obj(R"({"text_model": "pi:x", "inactive_days": -1})");
  apply_scoped_patch(t, patch);
  EXPECT_EQ(t.text_model, "claude:haiku");

  // A project entry holding only a non-project key leaves no entry behind.
  Settings u = normalised();
  SettingsPatch only_env;
  only_env.projects["/p"] = obj(R"({"worktrees_dir": "/w"})");
  apply_scoped_patch(u, only_env);
  EXPECT_TRUE(u.project_overrides.empty());
}

TEST(SettingsPatches, ScopedProjectMergeOrderAndRemoval) {
  Settings s = normalised();
  s.project_overrides["/p"] = obj(R"({"a_unused": 0, "text_model": "t", "agent_browser": false, "inactive_days": 5})");
  SettingsPatch patch;
  // A null removes (the last entry takes its place), a present key changes in place, a new one
  // goes to the end; values are stored unchecked.
  patch.projects["/p"] = obj(R"({"text_model": null, "agent_browser": true, "branch_prefix": 7, "remote_key": "x"})");
  apply_scoped_patch(s, patch);
  EXPECT_EQ(json::write_compact(s.project_overrides.at("/p")),
            R"({"a_unused":0,"inactive_days":5,"agent_browser":true,"branch_prefix":7})");

  Settings t = normalised();
  t.project_overrides["/q"] = obj(R"({"text_model": "t"})");
  SettingsPatch remove;
  remove.projects["/q"] = obj(R"({"text_model": null, "default_model": null})");
  apply_scoped_patch(t, remove);
  EXPECT_TRUE(t.project_overrides.empty());
}

TEST(SettingsPatches, KeySets) {
  int environment = 0, project = 0;
  for (auto key : settings_keys()) {
    environment += is_environment_setting(key);
    project += is_project_setting(key);
    if (is_project_setting(key)) {
      EXPECT_TRUE(is_environment_setting(key)) << key;
    }
  }
  EXPECT_EQ(environment, 27);
  EXPECT_EQ(project, 21);
  EXPECT_FALSE(is_project_setting("worktrees_dir"));
  EXPECT_FALSE(is_environment_setting("project_overrides"));
}

// The environment settings one at a time match their JSON form, and the copy takes exactly
// them: every one of the 27, nothing else.
TEST(SettingsPatches, EnvironmentSettingsOneByOneAndTheirCopy) {
  Settings from = normalised();
  from = apply_settings_patch(from, obj(R"({
    "default_model": "m", "default_reasoning": "high", "default_access": "plan", "workspace": "worktree",
    "submodules": "skip", "start_from_origin": false, "branch_naming": "custom", "branch_prefix": "p",
    "branch_instructions": "i", "writing_style": "custom", "writing_instructions": "w", "follow_pr_templates": false,
    "worktrees_dir": "/w", "cleanup_deleted_worktrees": true, "cleanup_inactive_worktrees": 4,
    "cleanup_merged_worktrees": true, "cleanup_unchanged_worktrees": true, "text_model": "", "text_reasoning": null,
    "auto_resume_limited": true, "snooze_limited": true, "auto_settle_merged": false, "auto_settle_inactive": true,
    "inactive_days": 9, "continue_after_restart": true, "update_checks": false, "agent_browser": false,
    "chat_width": "wide", "confirm_delete": false})"));
  const Settings base = normalised();
  const J all = from.to_json_value();
  const J values = environment_settings_values(from);
  ASSERT_EQ(values.size(), 27u);
  std::size_t index = 0;
  for (const auto& [key, value] : values.items()) {
    EXPECT_EQ(environment_setting_key(index), key);
    EXPECT_EQ(value, all[key]) << key;
    EXPECT_EQ(environment_setting_value(index, from), value) << key;
    EXPECT_FALSE(same_environment_setting(index, base, from)) << key;
    EXPECT_TRUE(same_environment_setting(index, from, from)) << key;
    ++index;
  }
  Settings to = base;
  copy_environment_settings(to, from);
  EXPECT_EQ(changed_settings(base, to), values);
}

TEST(SettingsPatches, JsonForm) {
  SettingsPatch patch;
  patch.values = obj(R"({"z": 1, "a": "é\n"})");
  patch.projects["/b"] = obj(R"({"y": 1, "x": 2})");
  patch.projects["/A"] = J::object();
  EXPECT_EQ(patch.to_json_text(),
            "{\"values\":{\"z\":1,\"a\":\"é\\n\"},\"projects\":{\"/A\":{},\"/b\":{\"y\":1,\"x\":2}}}");
  EXPECT_EQ(SettingsPatch{}.to_json_text(), R"({"values":{},"projects":{}})");
  const auto back = SettingsPatch::from_json_text(patch.to_json_text());
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == patch);

  const auto empty = SettingsPatch::from_json_text("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->values.empty() && empty->projects.empty());
  const auto inner = SettingsPatch::from_json_text(R"({"values": {"a": 1, "a": 2}, "other": 0})");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->values["a"], 2);

  std::string error;
  EXPECT_FALSE(SettingsPatch::from_json_text(R"({"values": {}, "values": {}})", &error));
  EXPECT_EQ(error, "duplicate field `values`");
  for (const char* bad : {R"({"values": []})", R"({"projects": {"/p": 1}})", R"({"projects": []})", "[]", "{", ""})
    EXPECT_FALSE(SettingsPatch::from_json_text(bad)) << bad;
}

TEST_F(Store, ProjectReadsApplyTheOverrides) {
  write_file(R"({
    "inactive_days": 0, "agent_browser": true, "text_model": "claude:haiku",
    "enable_device_support": true, "enable_agent_device_access": true,
    "project_overrides": {
      "/p": {"agent_browser": false, "text_model": "", "inactive_days": 4, "submodules": "skip"},
      "/bad": {"inactive_days": "text", "agent_browser": false},
      "/theme": {"theme_mode": "blue", "agent_browser": false}
    }
  })");
  EXPECT_FALSE(settings_store::agent_browser_for("/p"));
  EXPECT_TRUE(settings_store::agent_browser_for("/p/"));  // byte-for-byte paths
  EXPECT_TRUE(settings_store::agent_browser_for("/P"));
  EXPECT_TRUE(settings_store::text_model_unset_for("/p"));
  EXPECT_FALSE(settings_store::text_model_unset_for("/other"));
  EXPECT_EQ(settings_store::auto_settle_inactive_for("/p").inactive_days, 4u);
  EXPECT_EQ(settings_store::auto_settle_inactive_for("/other").inactive_days, 1u);  // a stored 0 gives 1
  EXPECT_EQ(settings_store::worktree_start_for("/p").submodules, Submodules::Skip);
  EXPECT_TRUE(settings_store::agent_device_access_for("/p"));
  // An unreadable entry is ignored as a whole.
  EXPECT_TRUE(settings_store::agent_browser_for("/bad"));
  EXPECT_TRUE(settings_store::project_settings("/theme") == settings_store::snapshot());
  EXPECT_TRUE(settings_store::project_settings("/none") == settings_store::snapshot());
  EXPECT_FALSE(settings_store::project_settings("/p") == settings_store::snapshot());
}

TEST_F(Store, ValuesOfferTheEnvironmentSettings) {
  const J v = settings_store::values();
  std::vector<std::string> keys;
  for (const auto& [key, value] : v.items()) keys.push_back(key);
  ASSERT_EQ(keys.size(), 28u);
  EXPECT_EQ(keys.front(), "default_model");
  EXPECT_EQ(keys.back(), "project_overrides");
  for (const char* absent : {"theme_mode", "providers", "remote_key"}) EXPECT_FALSE(v.contains(absent)) << absent;
  // In written order.
  std::size_t last = 0;
  const auto order = settings_keys();
  for (const auto& key : keys) {
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), key) - order.begin());
    EXPECT_GE(at, last);
    last = at;
  }
}

// Patches applied through the settings service, the way a linked machine's patch is.
TEST_F(Store, PatchOperationsSaveTheResult) {
  const auto apply_patch = [this](const SettingsPatch& patch) {
    write([&](Settings& s) { s = apply_settings_patch(s, patch.values); });
  };
  SettingsPatch patch;
  patch.values = obj(R"({"chat_width": "full", "remote_port": 5})");
  patch.projects["/p"] = obj(R"({"text_model": "x"})");
  apply_patch(patch);  // projects unused
  EXPECT_EQ(file_json()["chat_width"], "full");
  EXPECT_EQ(file_json()["remote_port"], 5);
  EXPECT_TRUE(file_json()["project_overrides"].empty());

  patch.values = obj(R"({"chat_width": "wide", "text_model": "pi:y"})");
  write([&](Settings& s) { apply_scoped_patch(s, patch); });
  EXPECT_EQ(file_json()["chat_width"], "full");
  EXPECT_EQ(file_json()["text_model"], "pi:y");
  EXPECT_EQ(file_json()["project_overrides"]["/p"]["text_model"], "x");

  patch.values = obj(R"({"chat_width": 3})");  // rejected: saved unchanged
  apply_patch(patch);
  EXPECT_EQ(file_json()["chat_width"], "full");
}

}  // namespace
}  // namespace qc
