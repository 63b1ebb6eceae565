#include "store/settings_load.h"

#include <gtest/gtest.h>

#include <functional>

#include "json/json.h"

namespace qc {
namespace {

// The defaults as every failed load leaves them: the two built-in instances added.
Settings normalised_defaults() {
  Settings s;
  s.normalize();
  return s;
}

TEST(SettingsLoad, DefaultsGetTheBuiltInInstances) {
  const Settings s = settings_from_text("").settings;
  ASSERT_EQ(s.providers.size(), 2u);
  EXPECT_EQ(s.providers[0].id, "claude");
  EXPECT_EQ(s.providers[0].kind, Provider::Claude);
  EXPECT_EQ(s.providers[1].id, "pi");
  EXPECT_EQ(s.providers[1].kind, Provider::Pi);
  for (const auto& p : s.providers) {
    EXPECT_TRUE(p.enabled);
    EXPECT_TRUE(p.binary.empty() && p.name.empty() && p.env.empty() && p.custom_models.empty());
  }
  Settings expected = Settings::defaults();
  expected.providers = s.providers;
  EXPECT_TRUE(s == expected);
}

// Inputs that fall back to the defaults for every key; `rejected` says whether the file must
// be kept aside before it is replaced (an empty text holds nothing to keep).
TEST(SettingsLoad, UnusableTextsGiveAllDefaults) {
  const struct {
    const char* text;
    bool rejected;
  } cases[] = {
      {"", false},
      {"null", true},
      {"\"x\"", true},
      {"3", true},
      {"true", true},
      {"{} x", true},
      {"\xEF\xBB\xBF{}", true},  // a byte-order mark is not white space
      {"{\"notify\": true", true},
      {"{\"theme_mode\": \"blue\", \"notify\": true}", true},
      {"{\"theme_mode\": \"Dark\", \"notify\": true}", true},
      {"{\"remote_port\": 70000, \"notify\": true}", true},
      {"{\"visible_threads\": 20.0, \"notify\": true}", true},
      {"{\"visible_threads\": 2e1}", true},
      {"{\"inactive_days\": -1}", true},
      {"{\"light_theme\": null}", true},
      {"{\"favorites\": [\"a\", 1]}", true},
      {"{\"chat_width\": 1}", true},
      {"{\"follow_up\": null}", true},
      {"{\"send_with_ctrl_enter\": true, \"send_shortcut\": null}", true},
      {"{\"health_check_secs\": 18446744073709551616}", true},
      {"{\"usage_hubs\": null}", true},
      {"{\"project_overrides\": {\"/p\": 1}}", true},
      {"{\"project_grouping_overrides\": {\"/p\": \"flat\"}}", true},
      {"{\"providers\": [{\"kind\": \"Claude\"}]}", true},
      {"{\"providers\": [{\"kind\": \"codex\"}]}", true},
      {"{\"providers\": [{\"args\": [\"a\"]}]}", true},
      {"{\"providers\": [{\"auto_compact\": 300000}]}", true},
      {"{\"providers\": [{\"enabled\": null}]}", true},
      {"{\"providers\": [{\"env\": {}}]}", true},
      {"{\"remotes\": [\"remote-1\"]}", true},
      {"{\"notify\": \"\xff\"}", true},  // not UTF-8
  };
  const Settings defaults = normalised_defaults();
  for (const auto& c : cases) {
    const SettingsLoad load = settings_from_text(c.text);
    EXPECT_TRUE(load.settings == defaults) << c.text;
    EXPECT_EQ(load.rejected, c.rejected) << c.text;
  }
  // An array longer than the 89 reader keys fails; 89 elements do not.
  std::string long_array = "[";
  for (int i = 0; i < 90; ++i) long_array += i ? ",null" : "null";
  EXPECT_TRUE(settings_from_text(long_array + "]").rejected);
  // Nesting beyond 127 levels.
  std::string deep =
      "{\"project_overrides\": {\"/p\": {\"x\": " + std::string(130, '[') + std::string(130, ']') + "}}}";
  EXPECT_TRUE(settings_from_text(deep).rejected);
}

TEST(SettingsLoad, ValidTextsAndMigrations) {
  const struct {
    const char* text;
    std::function<void(const Settings&)> check;
  } cases[] = {
      {"{}", [](const Settings& s) { EXPECT_TRUE(s == normalised_defaults()); }},
      {"[]", [](const Settings& s) { EXPECT_TRUE(s == normalised_defaults()); }},
      {" \t\r\n{\"notify\": true}\n ", [](const Settings& s) { EXPECT_TRUE(s.notify); }},
      {"{\"send_with_ctrl_enter\": true}",
       [](const Settings& s) {
         EXPECT_EQ(s.send_shortcut, SendShortcut::ModEnter);
         EXPECT_TRUE(s.send_with_ctrl_enter);
       }},
      {"{\"send_with_ctrl_enter\": true, \"send_shortcut\": \"enter\"}",
       [](const Settings& s) {
         EXPECT_EQ(s.send_shortcut, SendShortcut::Enter);
         EXPECT_FALSE(s.send_with_ctrl_enter);
       }},
      {"{\"send_shortcut\": \"mod_enter\"}", [](const Settings& s) { EXPECT_TRUE(s.send_with_ctrl_enter); }},
      {"{\"group_by_project\": true}",
       [](const Settings& s) {
         EXPECT_TRUE(s.legacy_sidebar);
         EXPECT_TRUE(s.group_by_project);
       }},
      {"{\"group_by_project\": true, \"legacy_sidebar\": false}",
       [](const Settings& s) {
         EXPECT_FALSE(s.legacy_sidebar);
         EXPECT_FALSE(s.group_by_project);
       }},
      {"{\"colorway\": \"graphite\", \"theme_mode\": \"light\"}",
       [](const Settings& s) {
         EXPECT_EQ(s.theme_mode, ThemeMode::Dark);
         EXPECT_FALSE(s.colorway);
       }},
      {"{\"colorway\": \"bone\"}", [](const Settings& s) { EXPECT_EQ(s.theme_mode, ThemeMode::Light); }},
      {"{\"colorway\": \"Graphite\", \"theme_mode\": \"dark\"}",
       [](const Settings& s) { EXPECT_EQ(s.theme_mode, ThemeMode::System); }},
      {"{\"colorway\": null, \"theme_mode\": \"dark\"}",
       [](const Settings& s) { EXPECT_EQ(s.theme_mode, ThemeMode::Dark); }},
      {"{\"claude_bin\": \"/opt/claude\"}",
       [](const Settings& s) {
         ASSERT_EQ(s.providers.size(), 2u);
         EXPECT_EQ(s.providers[0].binary, "/opt/claude");
         EXPECT_EQ(s.providers[1].id, "pi");
         EXPECT_EQ(s.providers[1].binary, "");
         EXPECT_FALSE(s.claude_bin);
       }},
      {"{\"claude_bin\": \"/opt/claude\", \"pi_bin\": \"/opt/pi\", \"providers\": [{\"id\": \"mine\", \"binary\": "
       "\"/b\"}]}",
       [](const Settings& s) {
         // Existence is judged by kind: the file's own claude instance stays, the path is dropped.
         ASSERT_EQ(s.providers.size(), 2u);
         EXPECT_EQ(s.providers[0].id, "mine");
         EXPECT_EQ(s.providers[0].binary, "/b");
         EXPECT_EQ(s.providers[1].id, "pi");
         EXPECT_EQ(s.providers[1].binary, "/opt/pi");
       }},
      {"{\"editor\": null}", [](const Settings& s) { EXPECT_FALSE(s.editor); }},
      {"{\"text_reasoning\": null}", [](const Settings& s) { EXPECT_FALSE(s.text_reasoning); }},
      {"{\"unknown\": [1, {\"x\": null}], \"notify\": false}", [](const Settings& s) { EXPECT_FALSE(s.notify); }},
      {"{\"notify\": true, \"notify\": false}", [](const Settings& s) { EXPECT_FALSE(s.notify); }},
      {"{\"submodules\": {\"skip\": null}}", [](const Settings& s) { EXPECT_EQ(s.submodules, Submodules::Skip); }},
      {"{\"health_check_secs\": 18446744073709551615, \"cleanup_inactive_worktrees\": 0}",
       [](const Settings& s) {
         EXPECT_EQ(s.health_check_secs, 18446744073709551615ull);
         EXPECT_EQ(s.cleanup_inactive_worktrees, 0u);
       }},
      {"{\"thread_order\": \"last_message\", \"project_order\": \"last_message\"}",
       [](const Settings& s) { EXPECT_EQ(s.project_order, ProjectOrder::LastMessage); }},
      {"[\"dark\", \"l\"]",
       [](const Settings& s) {
         EXPECT_EQ(s.theme_mode, ThemeMode::Dark);
         EXPECT_EQ(s.light_theme, "l");
         EXPECT_EQ(s.dark_theme, "graphite");
       }},
      {"{\"project_overrides\": {\"/p\": {\"inactive_days\": \"text\", \"b\": 1, \"a\": 2}}}",
       [](const Settings& s) {
         // Override values are kept as they are, order included; they are checked when applied.
         EXPECT_EQ(json::write_compact(s.project_overrides.at("/p")), R"({"inactive_days":"text","b":1,"a":2})");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsLoad load = settings_from_text(c.text);
    EXPECT_FALSE(load.rejected);
    c.check(load.settings);
  }
}

TEST(SettingsLoad, EnumerationObjectFormIsStrict) {
  for (const char* text :
       {"{\"submodules\": {\"skip\": true}}", "{\"submodules\": {\"skip\": null, \"top_level\": null}}",
        "{\"submodules\": {}}", "{\"thread_order\": \"name\"}", "{\"usage_bar\": \"codex\", \"x\": 0}"}) {
    const bool should_fail = std::string(text).find("codex") == std::string::npos;
    EXPECT_EQ(settings_from_text(text).rejected, should_fail) << text;
  }
}

TEST(SettingsLoad, ReadErrorsDescribeTheFault) {
  std::string error;
  auto parsed = json::read(R"({"notify": true, "theme_mode": "blue"})");
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(Settings::from_json(*parsed.value, &error));
  EXPECT_EQ(error, "unknown variant `blue`, expected one of `light`, `dark`, `system`");
  EXPECT_FALSE(Settings::from_json(json::Value(nullptr), &error));
  EXPECT_NE(error.find("struct Settings"), std::string::npos);
  EXPECT_FALSE(ProviderInstance::from_json(json::Value("x"), &error));
  EXPECT_NE(error.find("struct ProviderInstance"), std::string::npos);
}

}  // namespace
}  // namespace qc
