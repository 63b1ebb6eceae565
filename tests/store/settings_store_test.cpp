#include "store/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <thread>

#include "settings_fixture.h"
#include "store/settings_edits.h"
#include "store/settings_path.h"

namespace qc {
namespace {

using test::ScopedEnv;
using Store = test::SettingsServiceTest;
namespace fs = std::filesystem;

unsigned mode_of(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

std::vector<fs::path> rejected_copies(const fs::path& folder) {
  std::vector<fs::path> found;
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("settings.json.rejected-", 0) == 0) found.push_back(entry.path());
  return found;
}

TEST(SettingsPath, FromTheEnvironment) {
  const struct {
    const char* xdg;
    const char* home;
    std::optional<std::string> path;
  } cases[] = {
      {"/tmp/cfg", nullptr, "/tmp/cfg/quorline-code/settings.json"},
      {"/tmp/cfg/", "/home/u", "/tmp/cfg/quorline-code/settings.json"},
      {nullptr, "/home/u", "/home/u/.config/quorline-code/settings.json"},
      {"", "/home/u", "/home/u/.config/quorline-code/settings.json"},
      {"cfg", "/home/u", "/home/u/.config/quorline-code/settings.json"},
      {"cfg", nullptr, std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const auto path = settings_path();
    EXPECT_EQ(path ? std::optional(path->string()) : std::nullopt, c.path)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST_F(Store, LoadingWritesNothingAndGivesTheDefaults) {
  const Settings s = settings_store::snapshot();
  EXPECT_EQ(s.providers.size(), 2u);
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(Store, ReadOnceThenNeverAgain) {
  write_file(R"({"notify": true})");
  EXPECT_TRUE(settings_store::snapshot().notify);
  write_file(R"({"notify": false})");  // another program's edit is not seen
  EXPECT_TRUE(settings_store::snapshot().notify);
}

TEST_F(Store, ConcurrentFirstCallsShareOneLoad) {
  write_file(R"({"visible_threads": 9})");
  std::uint32_t seen[4] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] { seen[i] = settings_store::sidebar_order().visible_threads; });
  for (auto& t : threads) t.join();
  for (auto v : seen) EXPECT_EQ(v, 9u);
}

TEST_F(Store, RejectedFileIsKeptBeforeTheFirstWrite) {
  const std::string bad =
      R"({"providers": [{"id": "work", "env": [{"key": "TOKEN", "value": "x"}]}], "theme_mode": "blue"})";
  write_file(bad);
  EXPECT_EQ(settings_store::snapshot().providers.size(), 2u);  // defaults
  EXPECT_EQ(file_text(), bad);                                 // loading leaves it alone
  EXPECT_TRUE(rejected_copies(folder()).empty());

  write([](Settings& s) { s.theme_mode = ThemeMode::Dark; });
  const auto kept = rejected_copies(folder());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(R"(settings\.json\.rejected-\d{13,})")));
  EXPECT_EQ(test::read_text(kept[0]), bad);
  EXPECT_EQ(file_json()["theme_mode"], "dark");

  write([](Settings& s) { s.theme_mode = ThemeMode::Light; });  // only the first write keeps it
  EXPECT_EQ(rejected_copies(folder()).size(), 1u);
  EXPECT_FALSE(settings_store::last_save_error());
}

TEST_F(Store, UsableOrEmptyFilesAreNotKeptAside) {
  for (const char* text : {"", "{}", R"({"notify": true, "unknown": 1})"}) {
    settings_store::reset_for_tests();
    write_file(text);
    write([](Settings& s) { s.usage_bar = UsageBar::Off; });
    EXPECT_TRUE(rejected_copies(folder()).empty()) << text;
  }
}

TEST_F(Store, SavesAreOwnerOnlyAndWholeFiles) {
  write_file("{}");
  fs::permissions(file(), fs::perms(0644));
  write([](Settings& s) { s.editor = "code"; });
  EXPECT_EQ(mode_of(file()), 0600u);
  EXPECT_FALSE(fs::exists(folder() / "settings.json.tmp"));
  EXPECT_EQ(file_text(), settings_store::snapshot().serialize());

  fs::remove_all(folder());
  write([](Settings& s) { s.editor = std::nullopt; });  // folder made again, file created 0600
  EXPECT_EQ(mode_of(file()), 0600u);
  EXPECT_TRUE(file_json()["editor"].is_null());
}

TEST_F(Store, FailedSaveIsPrintedAndKept) {
  // The configuration folder sits below a plain file, so it cannot be made.
  test::write_text(dir_.path() / "plain", "x");
  ScopedEnv xdg("XDG_CONFIG_HOME", (dir_.path() / "plain").c_str());
  const std::string expected_path = (dir_.path() / "plain" / "quorline-code" / "settings.json").string();

  testing::internal::CaptureStderr();
  write([](Settings& s) { s.diff_side_by_side = true; });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("quorline-code: couldn't save " + expected_path + ": ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
  const auto failure = settings_store::last_save_error();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->path, expected_path);
  EXPECT_FALSE(failure->message.empty());
  EXPECT_TRUE(settings_store::snapshot().diff_side_by_side);  // the change stays in memory

  // The next successful save writes it and clears the failure.
  ScopedEnv good("XDG_CONFIG_HOME", dir_.path().c_str());
  write([](Settings& s) { s.usage_bar = UsageBar::Codex; });
  EXPECT_FALSE(settings_store::last_save_error());
  EXPECT_EQ(file_json()["diff_side_by_side"], true);
}

TEST_F(Store, WithoutAPlaceChangesLiveInMemory) {
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  testing::internal::CaptureStderr();
  write([](Settings& s) { s.remote_port = 1234; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(settings_store::remote_settings().remote_port, 1234);
  EXPECT_FALSE(settings_store::last_save_error());
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(Store, ConcurrentChangesLeaveTheLatestRecordOnDisk) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i)
        service_.update([&](Settings& s) { s.favorites.push_back(std::to_string(t) + ":" + std::to_string(i)); });
    });
  }
  for (auto& t : threads) t.join();
  jobs_.wait_idle();
  const Settings final = settings_store::snapshot();
  EXPECT_EQ(final.favorites.size(), 100u);
  EXPECT_EQ(file_text(), final.serialize());
}

TEST_F(Store, AccessorsAndTheirLimits) {
  write_file(R"({
    "visible_threads": 0, "worktrees_dir": "  ~/worktrees \n", "editor": "zed",
    "hidden_models": ["claude:opus"],
    "project_grouping": "separate", "project_grouping_overrides": {"/a": "repository_path"},
    "remote_port": 4000, "enable_device_support": true, "enable_agent_device_access": true,
    "providers": [
      {"id": "x", "kind": "pi", "custom_models": [{"slug": "m1", "name": "One"}],
       "env": [{"key": "A", "value": "1"}, {"key": "B", "value": "2"}]},
      {"id": "x", "kind": "jcode", "custom_models": [{"slug": "m2", "name": "Two"}]}
    ]
  })");
  EXPECT_EQ(settings_store::visible_threads(), 1u);
  EXPECT_EQ(settings_store::sidebar_order().visible_threads, 0u);
  EXPECT_EQ(settings_store::worktrees_dir_trimmed(), "~/worktrees");
  EXPECT_EQ(settings_store::worktrees_dir(), "  ~/worktrees \n");
  EXPECT_EQ(settings_store::editor(), "zed");
  EXPECT_TRUE(settings_store::is_model_hidden("claude:opus"));
  EXPECT_FALSE(settings_store::is_model_hidden("claude:Opus"));
  EXPECT_EQ(settings_store::project_grouping_for("/a"), ProjectGrouping::RepositoryPath);
  EXPECT_EQ(settings_store::project_grouping_for("/a/"), ProjectGrouping::Separate);
  const auto none = settings_store::project_grouping_override("/b");
  EXPECT_EQ(none.project_grouping, ProjectGrouping::Separate);
  EXPECT_FALSE(none.override_for);
  EXPECT_FALSE(settings_store::remote_port_differs(4000));
  EXPECT_TRUE(settings_store::remote_port_differs(4001));
  EXPECT_TRUE(settings_store::agent_device_access());

  // Duplicate ids: every lookup answers from the first.
  EXPECT_EQ(settings_store::provider_kind("x"), Provider::Pi);
  EXPECT_EQ(settings_store::custom_model_name("x", "m1"), "One");
  EXPECT_FALSE(settings_store::custom_model_name("x", "m2"));
  EXPECT_TRUE(settings_store::has_custom_model("x", "m1"));
  EXPECT_FALSE(settings_store::has_custom_model("x", "m2"));
  EXPECT_FALSE(settings_store::provider_instance("nope"));
  // x is of kind pi, so normalisation added a claude instance after the two.
  EXPECT_EQ(settings_store::provider_instances().size(), 3u);

  const auto fresh = settings_store::provider_instance_or_new("new", Provider::Jcode);
  EXPECT_EQ(fresh.id, "new");
  EXPECT_EQ(fresh.kind, Provider::Jcode);
  EXPECT_TRUE(fresh.enabled);
  EXPECT_FALSE(settings_store::has_provider_instance("new"));

  const std::vector<EnvVar> env = {{"A", "1", false}, {"B", "2", false}};
  const std::vector<EnvVar> swapped = {{"B", "2", false}, {"A", "1", false}};
  EXPECT_TRUE(settings_store::provider_instance_unchanged("x", "", "", "", "", env, "", ""));
  EXPECT_FALSE(settings_store::provider_instance_unchanged("x", "", "", "", "", swapped, "", ""));
  EXPECT_FALSE(settings_store::provider_instance_unchanged("y", "", "", "", "", env, "", ""));

  settings_store::reset_for_tests();
  write_file(R"({"visible_threads": 40, "worktrees_dir": " \t\u00a0\u3000 "})");
  EXPECT_EQ(settings_store::visible_threads(), 15u);
  EXPECT_EQ(settings_store::sidebar_order().visible_threads, 40u);
  EXPECT_EQ(settings_store::worktrees_dir_trimmed(), "");
}

TEST_F(Store, ChangedSettingLabels) {
  const struct {
    std::function<void(Settings&)> change;
    std::vector<std::string> labels;
  } cases[] = {
      {[](Settings&) {}, {}},
      {[](Settings& s) { s.light_theme = "x"; }, {"Theme"}},
      {[](Settings& s) { s.notify_sound = true; }, {"Thread notifications"}},
      {[](Settings& s) { s.confirm_archive = true; }, {}},
      {[](Settings& s) { s.favorites = {"a"}; }, {}},
      {[](Settings& s) { s.confirm_settle = true; }, {"Archive confirmation"}},
      {[](Settings& s) { s.editor = ""; }, {"Open in"}},
      {[](Settings& s) {
         s.editor = "code";
         s.diff_colors = DiffColors::BlueOrange;
       },
       {"Diff colors", "Open in"}},
      {[](Settings& s) { s.branch_instructions = "x"; }, {"Worktree branch naming"}},
  };
  for (const auto& c : cases) {
    settings_store::reset_for_tests();
    fs::remove(file());
    write(c.change);
    EXPECT_EQ(settings_store::changed_setting_labels(), c.labels);
  }
}

// Each edit, run through the settings service, and what settings.json holds after it.
TEST_F(Store, EditsAndTheFileAfterThem) {
  const std::string base = R"({
    "theme_mode": "light", "visible_threads": 6, "hidden_models": ["a", "b", "c"], "model_order": ["a", "b", "c"],
    "favorites": ["f"], "notify": true, "remote_key": "k", "remote_port": 1000, "remote_server": true,
    "usage_hubs": [{"name": "h"}], "project_overrides": {"/p": {"text_model": "t"}},
    "remotes": [{"id": "r", "name": "one"}, {"id": "r", "name": "two"}, {"id": "s"}],
    "providers": [{"id": "claude", "name": "C", "enabled": true, "binary": "/b", "home": "/h", "args": "-x",
                   "env": [{"key": "K", "value": "v"}], "accent": "#fff", "auto_compact": "200000",
                   "custom_models": [{"slug": "m", "name": ""}, {"slug": "m", "name": ""}, {"slug": "n", "name": ""}]},
                  {"id": "pi", "kind": "pi"}]
  })";
  using J = json::Value;
  const struct {
    const char* name;
    std::function<void(Settings&)> edit;
    std::function<void(const J&)> check;
  } cases[] = {
      {"adjust_visible_threads +1 at 15",
       [](Settings& s) {
         s.visible_threads = 15;
         settings_store::adjust_visible_threads(s, 1);
       },
       [](const J& f) { EXPECT_EQ(f["visible_threads"], 15); }},
      {"adjust_visible_threads -1 at 1",
       [](Settings& s) {
         s.visible_threads = 1;
         settings_store::adjust_visible_threads(s, -1);
       },
       [](const J& f) { EXPECT_EQ(f["visible_threads"], 1); }},
      {"adjust_visible_threads 0 at 40",
       [](Settings& s) {
         s.visible_threads = 40;
         settings_store::adjust_visible_threads(s, 0);
       },
       [](const J& f) { EXPECT_EQ(f["visible_threads"], 15); }},
      {"adjust_visible_threads -100", [](Settings& s) { settings_store::adjust_visible_threads(s, -100); },
       [](const J& f) { EXPECT_EQ(f["visible_threads"], 1); }},
      {"adjust_visible_threads +2", [](Settings& s) { settings_store::adjust_visible_threads(s, 2); },
       [](const J& f) { EXPECT_EQ(f["visible_threads"], 8); }},
      {"set_theme dark while light", [](Settings& s) { settings_store::set_theme(s, "night", true); },
       [](const J& f) {
         EXPECT_EQ(f["dark_theme"], "night");
         EXPECT_EQ(f["theme_mode"], "dark");
       }},
      {"set_theme under system",
       [](Settings& s) {
         s.theme_mode = ThemeMode::System;
         settings_store::set_theme(s, "day", false);
       },
       [](const J& f) {
         EXPECT_EQ(f["light_theme"], "day");
         EXPECT_EQ(f["theme_mode"], "system");
       }},
      {"set_theme_for_appearance",
       [](Settings& s) {
         settings_store::set_theme_for_appearance(s, "ink", true);
         settings_store::set_theme_for_appearance(s, "paper", false);
       },
       [](const J& f) {
         EXPECT_EQ(f["dark_theme"], "ink");
         EXPECT_EQ(f["light_theme"], "paper");
         EXPECT_EQ(f["theme_mode"], "light");
       }},
      {"set_editor", [](Settings& s) { s.editor = "vim"; }, [](const J& f) { EXPECT_EQ(f["editor"], "vim"); }},
      {"hide_usage_bar", [](Settings& s) { s.usage_bar = UsageBar::Off; },
       [](const J& f) { EXPECT_EQ(f["usage_bar"], "off"); }},
      {"set_project_grouping_override",
       [](Settings& s) {
         settings_store::set_project_grouping_override(s, "/z", ProjectGrouping::Separate);
         settings_store::set_project_grouping_override(s, "/a", ProjectGrouping::Repository);
         settings_store::set_project_grouping_override(s, "/gone", std::nullopt);
       },
       [](const J& f) {
         EXPECT_EQ(json::write_compact(f["project_grouping_overrides"]), R"({"/a":"repository","/z":"separate"})");
       }},
      {"set_favorites",
       [](Settings& s) {
         s.favorites = {"x", "y"};
       },
       [](const J& f) { EXPECT_EQ(json::write_compact(f["favorites"]), R"(["x","y"])"); }},
      {"set_models_order",
       [](Settings& s) {
         settings_store::set_models_order(s, {"d", "a"});
       },
       [](const J& f) { EXPECT_EQ(json::write_compact(f["model_order"]), R"(["b","c","d","a"])"); }},
      {"set_models_hidden true",
       [](Settings& s) {
         settings_store::set_models_hidden(s, {"a", "z"}, true);
       },
       [](const J& f) { EXPECT_EQ(json::write_compact(f["hidden_models"]), R"(["b","c","a","z"])"); }},
      {"set_models_hidden false",
       [](Settings& s) {
         settings_store::set_models_hidden(s, {"b", "z"}, false);
       },
       [](const J& f) { EXPECT_EQ(json::write_compact(f["hidden_models"]), R"(["a","c"])"); }},
      {"set_device_settings", [](Settings& s) { settings_store::set_device_settings(s, true, std::nullopt, true); },
       [](const J& f) {
         EXPECT_EQ(f["enable_device_support"], true);
         EXPECT_EQ(f["enable_agent_device_access"], false);
         EXPECT_EQ(f["device_onboarding_completed"], true);
       }},
      {"restore_defaults", [](Settings& s) { settings_store::restore_defaults(s); },
       [](const J& f) {
         EXPECT_EQ(f["theme_mode"], "system");
         EXPECT_EQ(f["notify"], false);
         EXPECT_EQ(json::write_compact(f["favorites"]), R"(["f"])");
         EXPECT_EQ(f["hidden_models"].size(), 3u);
         EXPECT_EQ(f["model_order"].size(), 3u);
         EXPECT_EQ(f["providers"][0]["binary"], "/b");
         EXPECT_EQ(f["usage_hubs"][0]["name"], "h");
         EXPECT_EQ(f["remote_key"], "k");
         EXPECT_EQ(f["remote_port"], 1000);
         EXPECT_EQ(f["remote_server"], true);
         EXPECT_EQ(f["remotes"].size(), 3u);
         EXPECT_EQ(f["project_overrides"]["/p"]["text_model"], "t");
       }},
      {"add_provider_instance",
       [](Settings& s) {
         ProviderInstance p;
         p.id = "j";
         p.kind = Provider::Jcode;
         settings_store::add_provider_instance(s, p);
       },
       [](const J& f) {
         EXPECT_EQ(f["providers"].size(), 3u);
         EXPECT_EQ(f["providers"][2]["kind"], "jcode");
       }},
      {"remove_provider_instance claude", [](Settings& s) { settings_store::remove_provider_instance(s, "claude"); },
       [](const J& f) {
         // Normalisation adds a fresh built-in instance back at the end.
         ASSERT_EQ(f["providers"].size(), 2u);
         EXPECT_EQ(f["providers"][0]["id"], "pi");
         EXPECT_EQ(f["providers"][1]["id"], "claude");
         EXPECT_EQ(f["providers"][1]["binary"], "");
       }},
      {"update_provider_instance",
       [](Settings& s) {
         settings_store::update_provider_instance(s, "claude", "N", "/bin2", "/h2", "-y", {EnvVar{"E", "1", false}},
                                                  "300000", "#000");
       },
       [](const J& f) {
         const auto& p = f["providers"][0];
         EXPECT_EQ(
             json::write_compact(p),
             R"({"id":"claude","kind":"claude","name":"N","enabled":true,"binary":"/bin2","home":"/h2","args":"-y",)"
             R"("env":[{"key":"E","value":"1","sensitive":false}],"accent":"#000","auto_compact":"300000",)"
             R"("custom_models":[{"slug":"m","name":""},{"slug":"m","name":""},{"slug":"n","name":""}]})");
       }},
      {"reset_provider_instance", [](Settings& s) { settings_store::reset_provider_instance(s, "claude"); },
       [](const J& f) {
         EXPECT_EQ(
             json::write_compact(f["providers"][0]),
             R"({"id":"claude","kind":"claude","name":"","enabled":true,"binary":"","home":"","args":"","env":[],)"
             R"("accent":"","auto_compact":"","custom_models":[{"slug":"m","name":""},{"slug":"m","name":""},{"slug":"n","name":""}]})");
       }},
      {"provider switches and accent",
       [](Settings& s) {
         settings_store::set_provider_enabled(s, "pi", false);
         settings_store::set_provider_accent(s, "pi", "#123");
         settings_store::clear_provider_accent(s, "claude");
         settings_store::set_provider_enabled(s, "nobody", false);
       },
       [](const J& f) {
         EXPECT_EQ(f["providers"][1]["enabled"], false);
         EXPECT_EQ(f["providers"][1]["accent"], "#123");
         EXPECT_EQ(f["providers"][0]["accent"], "");
       }},
      {"env vars",
       [](Settings& s) {
         settings_store::add_env_var(s, "pi");
         settings_store::set_env_var_sensitive(s, "claude", 5, "X", true, "secret");  // past the end: nothing
       },
       [](const J& f) {
         EXPECT_EQ(json::write_compact(f["providers"][1]["env"]), R"([{"key":"","value":"","sensitive":false}])");
         EXPECT_EQ(json::write_compact(f["providers"][0]["env"]), R"([{"key":"K","value":"v","sensitive":false}])");
       }},
      {"custom models",
       [](Settings& s) {
         settings_store::add_custom_model(s, "pi", "p1");
         settings_store::rename_custom_model(s, "claude", "m", "Em");
         settings_store::remove_custom_model(s, "claude", "n");
       },
       [](const J& f) {
         EXPECT_EQ(json::write_compact(f["providers"][1]["custom_models"]), R"([{"slug":"p1","name":""}])");
         EXPECT_EQ(json::write_compact(f["providers"][0]["custom_models"]),
                   R"([{"slug":"m","name":"Em"},{"slug":"m","name":""}])");
       }},
      {"remove_custom_model takes every match",
       [](Settings& s) { settings_store::remove_custom_model(s, "claude", "m"); },
       [](const J& f) {
         EXPECT_EQ(json::write_compact(f["providers"][0]["custom_models"]), R"([{"slug":"n","name":""}])");
       }},
      {"remote link",
       [](Settings& s) {
         s.remote_port = 2000;
         settings_store::add_remote(s, "remote-1", "", "host:9", "key9");
         settings_store::set_remote_enabled(s, "r", true);
         settings_store::mark_remote_settings_offered(s, "r");
       },
       [](const J& f) {
         EXPECT_EQ(f["remote_port"], 2000);
         ASSERT_EQ(f["remotes"].size(), 4u);
         EXPECT_EQ(
             json::write_compact(f["remotes"][3]),
             R"({"id":"remote-1","name":"","address":"host:9","key":"key9","enabled":true,"settings_offered":false})");
         EXPECT_EQ(f["remotes"][0]["enabled"], true);
         EXPECT_EQ(f["remotes"][0]["settings_offered"], true);
         EXPECT_EQ(f["remotes"][1]["enabled"], false);  // only the first match
         EXPECT_EQ(f["remotes"][1]["settings_offered"], false);
       }},
      {"remove_remote takes every match", [](Settings& s) { settings_store::remove_remote(s, "r"); },
       [](const J& f) {
         ASSERT_EQ(f["remotes"].size(), 1u);
         EXPECT_EQ(f["remotes"][0]["id"], "s");
       }},
      {"add_usage_hub", [](Settings& s) { settings_store::add_usage_hub(s, "CLIProxyAPI", "http://u", "mk"); },
       [](const J& f) {
         EXPECT_EQ(json::write_compact(f["usage_hubs"][1]),
                   R"({"name":"CLIProxyAPI","kind":"cliproxy","url":"http://u","key":""})");  // in secrets.json
       }},
      {"set_remote_key", [](Settings& s) { s.remote_key = "new"; },
       [](const J& f) { EXPECT_EQ(f["remote_key"], "new"); }},
      {"regenerate_remote_key", [](Settings& s) { EXPECT_TRUE(settings_store::regenerate_remote_key(s)); },
       [](const J& f) {
         const std::string key = f["remote_key"];
         EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{48}"))) << key;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_store::reset_for_tests();
    write_file(base);
    write(c.edit);
    const J f = file_json();
    ASSERT_TRUE(f.is_object()) << file_text();
    c.check(f);
    EXPECT_EQ(file_text(), settings_store::snapshot().serialize());
  }
}

// An edit that changes nothing leaves the file as the user wrote it.
TEST_F(Store, AnEditThatChangesNothingWritesNothing) {
  const std::string written = R"({"notify": true, "providers": [{"id": "claude"}]})";
  write_file(written);
  write([](Settings& s) { settings_store::set_provider_accent(s, "nobody", "#fff"); });
  EXPECT_EQ(file_text(), written);
}

TEST_F(Store, SensitivityMovesTheValueToTheSecrets) {
  write_file(R"({"providers": [{"id": "work", "kind": "pi", "env": [{"key": "A", "value": "typed"}, {"key": "B"}]}]})");
  const auto secrets = folder() / "secrets.json";

  // No value: the secrets are left untouched.
  write([](Settings& s) { settings_store::set_env_var_sensitive(s, "work", 1, "B", true, ""); });
  EXPECT_FALSE(fs::exists(secrets));

  write([](Settings& s) { settings_store::set_env_var_sensitive(s, "work", 0, "TOKEN", true, "s3cret"); });
  EXPECT_EQ(test::read_text(secrets), "{\n  \"work/TOKEN\": \"s3cret\"\n}");
  EXPECT_EQ(json::write_compact(file_json()["providers"][0]["env"][0]),
            R"({"key":"TOKEN","value":"","sensitive":true})");
  EXPECT_EQ(file_text().find("s3cret"), std::string::npos);

  write([](Settings& s) { settings_store::set_env_var_sensitive(s, "work", 0, "TOKEN", false, "ignored"); });
  EXPECT_EQ(test::read_text(secrets), "{}");
  EXPECT_EQ(json::write_compact(file_json()["providers"][0]["env"][0]),
            R"({"key":"TOKEN","value":"","sensitive":false})");
}

}  // namespace
}  // namespace qc
