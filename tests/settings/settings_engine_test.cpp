#include <gtest/gtest.h>

#include <QSignalSpy>
#include <unistd.h>

#include <filesystem>

#include "json/json.h"
#include "settings/setting_entries.h"
#include "settings/settings_engine.h"
#include "settings/settings_service.h"
#include "store/settings_fixture.h"
#include "store/settings_patch.h"

namespace qc::settings {
namespace {

using test::read_text;
using test::write_text;

// This machine and linked environments, recording every patch they are handed. This machine's
// patches are applied through the service, as the workspace does; a linked one's go on its
// "sent" list (the queued update_settings) and over its offered copy.
class RecordingEnvironments : public SettingsEnvironments {
 public:
  explicit RecordingEnvironments(SettingsService& service) : service_(service) {}

  std::vector<EnvironmentEntry> environment_entries() const override {
    std::vector<EnvironmentEntry> all{{"here", local_projects, std::nullopt, service_.snapshot(), true}};
    all.insert(all.end(), linked.begin(), linked.end());
    return all;
  }
  void update_environment_settings(const std::optional<std::string>& environment,
                                   const SettingsPatch& patch) override {
    handed.emplace_back(environment, patch);
    const bool empty = patch.values.empty() && std::all_of(patch.projects.begin(), patch.projects.end(),
                                                           [](const auto& p) { return p.second.empty(); });
    if (empty) return;
    if (!environment) {
      service_.update([&](Settings& s) { apply_scoped_patch(s, patch); });
      return;
    }
    for (auto& entry : linked) {
      if (entry.id != environment) continue;
      sent.emplace_back(*environment, patch.to_json_text());
      if (entry.settings) apply_scoped_patch(*entry.settings, patch);
    }
  }

  std::vector<EnvironmentProject> local_projects;
  std::vector<EnvironmentEntry> linked;
  std::vector<std::pair<std::optional<std::string>, SettingsPatch>> handed;
  std::vector<std::pair<std::string, std::string>> sent;  // id, patch JSON

 private:
  SettingsService& service_;
};

class Engine : public test::SettingsServiceTest {
 protected:
  void SetUp() override {
    SettingsServiceTest::SetUp();
    engine_.set_environments(&envs_);
  }
  // A linked environment that shares its settings, with its own values.
  void link(std::string id, std::string label, Settings settings, std::vector<EnvironmentProject> projects = {}) {
    envs_.linked.push_back({std::move(label), std::move(projects), std::move(id), std::move(settings), true});
  }
  // settings.json as written, after the saves in flight.
  json::Value saved() {
    jobs_.wait_idle();
    return std::filesystem::exists(file()) ? file_json() : json::Value();
  }
  void settle() { jobs_.wait_idle(); }

  RecordingEnvironments envs_{service_};
  SettingsEngine engine_{service_};
};

// The handlers' edits, each as the entries its table gives.
TEST(HandlerEntries, EachHandlerLaysItsEntries) {
  const std::vector<std::pair<json::Value, const char*>> cases = {
      {entries::switch_to("confirm_delete", false), R"({"confirm_delete":false})"},
      {entries::switch_to("project_grouping", true), R"({"project_grouping":"repository"})"},
      {entries::switch_to("project_grouping", false), R"({"project_grouping":"separate"})"},
      {entries::switch_to("auto_settle_inactive", true), R"({"auto_settle_inactive":true,"inactive_days":3})"},
      {entries::switch_to("auto_settle_inactive", false), R"({"auto_settle_inactive":false})"},
      {entries::default_access(std::nullopt), R"({"default_access":null})"},
      {entries::default_access(1), R"({"default_access":"acceptEdits"})"},
      {entries::default_access(4), R"({"default_access":"bypassPermissions"})"},
      {entries::default_access(5), R"({"default_access":null})"},
      {entries::default_model(std::nullopt), R"({"default_model":null})"},
      {entries::text_model(std::nullopt), R"({"text_model":""})"},
      {entries::reasoning("text_reasoning", std::nullopt), R"({"text_reasoning":null})"},
      {entries::reasoning("default_reasoning", "default"), R"({"default_reasoning":"default"})"},
      {entries::cleanup_inactive_enabled(true), R"({"cleanup_inactive_worktrees":8})"},
      {entries::cleanup_inactive_enabled(false), R"({"cleanup_inactive_worktrees":null})"},
      {entries::thread_notifications(false, true), R"({"notify":false,"notify_sound":true})"},
      {entries::number("health_check_secs", 0), R"({"health_check_secs":0})"},
      {entries::choice("chat_width", "wide"), R"({"chat_width":"wide"})"},
  };
  for (const auto& [entries, expected] : cases) EXPECT_EQ(json::write_compact(entries), expected) << expected;

  // Laid over a record, the reader takes them; a wrong-typed one changes nothing.
  Settings s;
  s.project_grouping = ProjectGrouping::RepositoryPath;
  s.inactive_days = 10;
  lay_entries(entries::switch_to("auto_settle_inactive", true))(s);
  EXPECT_EQ(s.inactive_days, 3u);
  lay_entries(entries::switch_to("project_grouping", true))(s);
  EXPECT_EQ(s.project_grouping, ProjectGrouping::Repository);
  const Settings before = s;
  lay_entries(entries::switch_to("branch_prefix", true))(s);
  EXPECT_EQ(s, before);
}

// Where a change lands: page × key class × notice × project.
TEST_F(Engine, ChangePathLandsWhereTheScopeSays) {
  struct Case {
    const char* name;
    bool scoped_page;
    SettingsScope scope;
    std::function<void(SettingsEngine&)> act;
    const char* file_key;              // a key settings.json must now hold with `file_value`
    const char* file_value;            // compact JSON
    std::vector<std::string> to_studio;  // update_settings patches sent to the linked one
  };
  Settings studio_settings;
  studio_settings.workspace = WorkspaceMode::Local;
  studio_settings.project_overrides["/s/app"] = *json::read(R"({"default_model":"old"})").value;
  const std::vector<Case> cases = {
      {"machine key on a scoped page", true, {}, [](SettingsEngine& e) { e.set_switch("confirm_delete", false); },
       "confirm_delete", "false", {}},
      {"scoped key on a scoped page", true, {}, [](SettingsEngine& e) { e.set_choice("workspace", "worktree"); },
       "workspace", R"("worktree")", {R"({"values":{"workspace":"worktree"},"projects":{}})"}},
      {"scoped key on another page", false, {}, [](SettingsEngine& e) { e.set_choice("workspace", "worktree"); },
       "workspace", R"("worktree")", {}},
      {"scoped key under a notice", true, {std::nullopt, EnvironmentChoice::remote("gone")},
       [](SettingsEngine& e) { e.set_choice("workspace", "worktree"); }, "workspace", R"("local")", {}},
      {"machine key under a notice", true, {std::nullopt, EnvironmentChoice::remote("gone")},
       [](SettingsEngine& e) { e.set_choice("time_format", "hour24"); }, "time_format", R"("hour24")", {}},
      {"scoped key for one project", true, {"app", EnvironmentChoice::all()},
       [](SettingsEngine& e) { e.set_default_model("claude:opus"); }, "project_overrides",
       R"({"/l/app":{"default_model":"claude:opus"}})",
       {R"({"values":{},"projects":{"/s/app":{"default_model":"claude:opus"}}})"}},
      {"only the linked one differs", true, {}, [](SettingsEngine& e) { e.set_choice("workspace", "local"); },
       "workspace", R"("local")", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_store::reset_for_tests();
    std::filesystem::remove(file());
    write([](Settings& s) { s.fold_turns = false; });
    envs_.linked.clear();
    envs_.sent.clear();
    envs_.local_projects = {{"app", "/l/app"}};
    link("studio", "Studio", studio_settings, {{"app", "/s/app"}});
    engine_.set_scoped_page(c.scoped_page);
    engine_.set_scope(c.scope);
    c.act(engine_);
    const json::Value file_now = saved();
    EXPECT_EQ(json::write_compact(file_now[c.file_key]), c.file_value);
    std::vector<std::string> to_studio;
    for (const auto& [id, text] : envs_.sent) to_studio.push_back(text);
    EXPECT_EQ(to_studio, c.to_studio);
    // What no change touched stays as it was.
    EXPECT_EQ(file_now["fold_turns"], false);
    EXPECT_EQ(envs_.linked[0].settings->confirm_delete, true);
  }
}

TEST_F(Engine, TwoLinkedEnvironmentsEachGetOnlyWhatDiffers) {
  Settings same;
  same.workspace = WorkspaceMode::Worktree;
  Settings other;
  link("a", "A", same);
  link("b", "B", other);
  engine_.set_choice("workspace", "worktree");
  ASSERT_EQ(envs_.sent.size(), 1u);
  EXPECT_EQ(envs_.sent[0].first, "b");
  EXPECT_EQ(envs_.sent[0].second, R"({"values":{"workspace":"worktree"},"projects":{}})");
  EXPECT_EQ(saved()["workspace"], "worktree");
  EXPECT_EQ(envs_.linked[1].settings->workspace, WorkspaceMode::Worktree);  // the offered copy follows
}

// Of two same-named projects in one environment, one message carries only the project whose value
// differs.
TEST_F(Engine, OneMessagePerEnvironmentWithOnlyTheProjectsThatDiffer) {
  Settings studio;
  studio.project_overrides["/s/one"] = *json::read(R"({"default_model":"claude:opus"})").value;
  link("studio", "Studio", studio, {{"app", "/s/one"}, {"app", "/s/two"}});
  engine_.set_scope({"app", EnvironmentChoice::all()});
  engine_.set_default_model("claude:opus");
  ASSERT_EQ(envs_.sent.size(), 1u);
  EXPECT_EQ(envs_.sent[0].second, R"({"values":{},"projects":{"/s/two":{"default_model":"claude:opus"}}})");
}

// A change that changes nothing writes nothing and sends nothing, but the view still renders.
TEST_F(Engine, AChangeWithNothingToWriteWritesNothing) {
  link("studio", "Studio", Settings());
  QSignalSpy rendered(&engine_, &SettingsEngine::changed);
  QSignalSpy announced(&service_, &SettingsService::changed);
  engine_.set_switch("confirm_delete", true);
  engine_.set_choice("workspace", "local");
  engine_.reset("show-costs");
  EXPECT_EQ(rendered.count(), 3);
  EXPECT_EQ(announced.count(), 0);
  EXPECT_TRUE(envs_.handed.empty());
  settle();
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// The handlers through the whole path, read back from settings.json.
TEST_F(Engine, HandlersWriteTheirValues) {
  struct Case {
    const char* name;
    std::function<void(Settings&)> before;
    std::function<void(SettingsEngine&)> act;
    const char* expected;  // compact JSON of the listed keys
    std::vector<const char*> keys;
  };
  const std::vector<Case> cases = {
      {"grouping from repository_path switched off", [](Settings& s) { s.project_grouping = ProjectGrouping::RepositoryPath; },
       [](SettingsEngine& e) { e.set_switch("project_grouping", false); }, R"(["separate"])", {"project_grouping"}},
      {"auto-settle on: 3 days", [](Settings& s) { s.inactive_days = 10; },
       [](SettingsEngine& e) { e.set_switch("auto_settle_inactive", true); }, R"([true,3])",
       {"auto_settle_inactive", "inactive_days"}},
      {"permissions Automatic", [](Settings& s) { s.default_access = "plan"; },
       [](SettingsEngine& e) { e.set_default_access(std::nullopt); }, "[null]", {"default_access"}},
      {"text model Off", [](Settings&) {}, [](SettingsEngine& e) { e.set_text_model(std::nullopt); }, R"([""])",
       {"text_model"}},
      {"cleanup on after off", [](Settings& s) { s.cleanup_inactive_worktrees = 30; },
       [](SettingsEngine& e) {
         e.set_cleanup_inactive_enabled(false);
         e.set_cleanup_inactive_enabled(true);
       },
       "[8]", {"cleanup_inactive_worktrees"}},
      {"notifications in one change", [](Settings& s) { s.notify = true; },
       [](SettingsEngine& e) { e.set_thread_notifications(false, true); }, "[false,true]", {"notify", "notify_sound"}},
      {"health check 0", [](Settings&) {}, [](SettingsEngine& e) { e.set_number("health_check_secs", 0); }, "[0]",
       {"health_check_secs"}},
      {"reasoning default", [](Settings&) {}, [](SettingsEngine& e) { e.set_reasoning("default_reasoning", "default"); },
       R"(["default"])", {"default_reasoning"}},
      {"prefix trimmed", [](Settings&) {}, [](SettingsEngine& e) { e.commit_text("branch_prefix", "  feat  "); },
       R"(["feat"])", {"branch_prefix"}},
      {"worktree location cleared", [](Settings& s) { s.worktrees_dir = "/w"; },
       [](SettingsEngine& e) { e.commit_text("worktrees_dir", " "); }, R"([""])", {"worktrees_dir"}},
      {"a wrong-typed choice is refused", [](Settings&) {}, [](SettingsEngine& e) { e.set_choice("chat_width", "huge"); },
       R"(["comfortable"])", {"chat_width"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_store::reset_for_tests();
    write([](Settings& s) { s = Settings(); s.theme_mode = ThemeMode::Dark; });
    write(c.before);
    c.act(engine_);
    const json::Value file_now = saved();
    json::Value got = json::Value::array();
    for (const char* key : c.keys) got.push_back(file_now[key]);
    EXPECT_EQ(json::write_compact(got), c.expected);
  }
}

TEST_F(Engine, TextCommitRules) {
  link("studio", "Studio", [] {
    Settings s;
    s.branch_prefix = "theirs";
    return s;
  }());
  write([](Settings& s) { s.branch_prefix = "mine"; });
  // Mixed row: typing the shown value (the first target's) still brings the other in line.
  engine_.commit_text("branch_prefix", " mine ");
  ASSERT_EQ(envs_.sent.size(), 1u);
  EXPECT_EQ(envs_.sent[0].second, R"({"values":{"branch_prefix":"mine"},"projects":{}})");
  // No longer mixed: the same text writes nothing.
  envs_.handed.clear();
  engine_.commit_text("branch_prefix", "mine");
  EXPECT_TRUE(envs_.handed.empty());
}

TEST_F(Engine, EveryResetRowLaysTheDefaultsOfItsKeys) {
  EXPECT_EQ(reset_rows().size(), 57u);
  const json::Value defaults = Settings::defaults().to_json_value();
  for (const ResetRow& row : reset_rows()) {
    SCOPED_TRACE(std::string(row.id));
    settings_store::reset_for_tests();
    // Every key of the row away from its default, and a neighbour that must stay.
    write([&](Settings& s) {
      s = Settings();
      json::Value away = json::Value::object();
      for (const auto key : row.keys) {
        const json::Value& d = defaults[std::string(key)];
        json::Value v = d.is_boolean() ? json::Value(!d.get<bool>())
                        : d.is_number() ? json::Value(std::uint64_t{7})
                        : d.is_null() ? (key == "cleanup_inactive_worktrees" ? json::Value(std::uint64_t{9}) : json::Value("low"))
                                      : json::Value(nullptr);
        if (d.is_string()) {
          static const std::map<std::string, std::string> other = {
              {"workspace", "worktree"}, {"submodules", "skip"}, {"project_grouping", "separate"},
              {"project_order", "name"}, {"time_format", "hour24"}, {"streaming", "tokens"},
              {"send_shortcut", "mod_enter"}, {"follow_up", "steer"}, {"usage_bar", "off"},
              {"background_activity", "minimal"}, {"quit_shortcut", "press"}, {"diff_colors", "blue_orange"},
              {"chat_width", "full"}, {"branch_naming", "semantic"}, {"writing_style", "custom"}};
          const auto it = other.find(std::string(key));
          v = it != other.end() ? it->second : std::string("x");
        }
        away[std::string(key)] = v;
      }
      s = apply_settings_patch(s, away);
      s.confirm_archive = true;
    });
    EXPECT_TRUE(engine_.reset_offered(row.id));
    engine_.reset(row.id);
    const json::Value file_now = saved();
    for (const auto key : row.keys) EXPECT_EQ(file_now[std::string(key)], defaults[std::string(key)]) << key;
    EXPECT_EQ(file_now["confirm_archive"], true);
    EXPECT_FALSE(engine_.reset_offered(row.id));
  }
  // "Auto-settle inactive threads" is offered for its days alone.
  write([](Settings& s) { s.inactive_days = 7; });
  EXPECT_TRUE(engine_.reset_offered("auto-settle-inactive-threads"));
  EXPECT_FALSE(engine_.reset_offered("days-before-auto-settle"));
}

TEST_F(Engine, ResetSendsEachTargetItsOwnPatch) {
  Settings off;
  off.update_checks = false;
  Settings on;
  link("off", "Off", off);
  link("on", "On", on);
  write([](Settings& s) { s.update_checks = false; });
  engine_.reset("provider-update-checks");
  ASSERT_EQ(envs_.sent.size(), 1u);
  EXPECT_EQ(envs_.sent[0].first, "off");
  EXPECT_EQ(saved()["update_checks"], true);
}

TEST_F(Engine, UseTheEnvironmentsValueRemovesTheProjectsOverrides) {
  Settings studio;
  studio.project_overrides["/s/app"] = *json::read(R"({"default_model":"m","workspace":"local"})").value;
  envs_.local_projects = {{"app", "/l/app"}};
  link("studio", "Studio", studio, {{"app", "/s/app"}});
  write([](Settings& s) { s.project_overrides["/l/app"] = *json::read(R"({"default_model":"n"})").value; });
  engine_.use_environment_values({"default_model"});  // all projects: no project target
  EXPECT_TRUE(envs_.handed.empty());
  engine_.set_scope({"app", EnvironmentChoice::all()});
  engine_.use_environment_values({"default_model", "default_reasoning"});
  EXPECT_EQ(json::write_compact(saved()["project_overrides"]), "{}");
  EXPECT_EQ(json::write_compact(envs_.linked[0].settings->project_overrides.at("/s/app")), R"({"workspace":"local"})");
}

// This machine and two linked environments, only one of which has the selected project: one
// patch applied here, one sent over the link, none to the third. A key named twice keeps its
// first place, and every key maps to null.
TEST_F(Engine, UseTheEnvironmentsValuePatchesOnlyTheEnvironmentsThatHaveTheProject) {
  envs_.local_projects = {{"app", "/l/app"}};
  link("studio", "Studio", Settings{}, {{"app", "/s/app"}});
  link("lab", "Lab", Settings{}, {{"other", "/o/other"}});
  write([](Settings& s) {
    s.project_overrides["/l/app"] = *json::read(R"({"default_model":"m","default_reasoning":"high","workspace":"local"})").value;
  });
  engine_.set_scope({"app", EnvironmentChoice::all()});
  engine_.use_environment_values({"default_model", "default_reasoning", "default_model"});
  ASSERT_EQ(envs_.handed.size(), 2u);
  EXPECT_FALSE(envs_.handed[0].first.has_value()) << "this machine first";
  EXPECT_EQ(envs_.handed[0].second.to_json_text(), R"({"values":{},"projects":{"/l/app":{"default_model":null,"default_reasoning":null}}})");
  ASSERT_EQ(envs_.sent.size(), 1u);
  EXPECT_EQ(envs_.sent[0].first, "studio");
  EXPECT_EQ(envs_.sent[0].second, R"({"values":{},"projects":{"/s/app":{"default_model":null,"default_reasoning":null}}})");
  EXPECT_EQ(json::write_compact(saved()["project_overrides"]), R"({"/l/app":{"workspace":"local"}})");
}

TEST_F(Engine, RestoreKeepsBothKindsOfProjectOverridesAndTheLink) {
  write([](Settings& s) {
    s.theme_mode = ThemeMode::Dark;
    s.confirm_delete = false;
    s.remote_port = 9000;
    s.favorites = {"claude:opus"};
    s.project_overrides["/p"] = *json::read(R"({"workspace":"worktree"})").value;
    s.project_grouping_overrides["/p"] = ProjectGrouping::Separate;
  });
  EXPECT_FALSE(engine_.restore_labels().empty());
  engine_.restore_defaults();
  const json::Value file_now = saved();
  EXPECT_EQ(file_now["theme_mode"], "system");
  EXPECT_EQ(file_now["confirm_delete"], true);
  EXPECT_EQ(file_now["remote_port"], 9000);
  EXPECT_EQ(json::write_compact(file_now["favorites"]), R"(["claude:opus"])");
  EXPECT_EQ(json::write_compact(file_now["project_overrides"]), R"({"/p":{"workspace":"worktree"}})");
  EXPECT_EQ(json::write_compact(file_now["project_grouping_overrides"]), R"({"/p":"separate"})");
  EXPECT_TRUE(engine_.restore_labels().empty());
}

TEST(LinkPort, OnlyAnEmptyFieldMeansTheDefault) {
  const std::vector<std::pair<const char*, std::optional<std::uint16_t>>> cases = {
      {"", 47823},          {"   ", 47823},       {"8080", 8080},        {"+8080", 8080},
      {" 1 ", 1},           {"65535", 65535},     {"0", std::nullopt},   {"65536", std::nullopt},
      {"70000", std::nullopt}, {"-80", std::nullopt}, {"+", std::nullopt}, {"80a", std::nullopt},
      {"8 0", std::nullopt}, {"00080", 80},       {"000080", 80},        {"123456", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, port] : cases) EXPECT_EQ(read_link_port(text), port) << '"' << text << '"';
}

TEST_F(Engine, AMistypedPortIsRefusedAndNothingWritten) {
  write([](Settings& s) { s.remote_port = 9000; });
  EXPECT_EQ(engine_.commit_port("70000"), "Enter a port from 1 to 65535.");
  EXPECT_EQ(saved()["remote_port"], 9000);
  EXPECT_EQ(engine_.commit_port(" +8080 "), "");
  EXPECT_EQ(saved()["remote_port"], 8080);
  EXPECT_EQ(engine_.commit_port(""), "");
  EXPECT_EQ(saved()["remote_port"], 47823);
}

// A configuration folder that cannot be written: the change stays in memory, the error is
// there to show with a signal, and it clears once a save succeeds.
TEST_F(Engine, ASaveErrorIsKeptUntilASaveSucceeds) {
  if (::geteuid() == 0) {
    // Root writes through the permission bits; a file where the folder should be fails for all.
    std::filesystem::remove_all(folder());
    write_text(folder(), "not a folder");
  } else {
    std::filesystem::create_directories(folder());
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  QSignalSpy errors(&engine_, &SettingsEngine::saveErrorChanged);
  engine_.set_switch("confirm_delete", false);
  settle();
  ASSERT_TRUE(engine_.save_error());
  EXPECT_NE(engine_.save_error()->path.find("settings.json"), std::string::npos);
  EXPECT_FALSE(engine_.save_error()->message.empty());
  EXPECT_EQ(errors.count(), 1);
  EXPECT_FALSE(service_.snapshot().confirm_delete);  // kept in memory

  if (::geteuid() == 0) {
    std::filesystem::remove(folder());
    std::filesystem::create_directories(folder());
  } else {
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all);
  }
  engine_.set_switch("show_costs", false);
  settle();
  EXPECT_FALSE(engine_.save_error());
  EXPECT_EQ(errors.count(), 2);
  EXPECT_EQ(file_json()["confirm_delete"], false);  // nothing lost
}

// A hand-written minimal settings.json and one holding a wrong-typed scoped value.
TEST_F(Engine, HandWrittenFilesLoseNothing) {
  write_text(file(), R"({"theme_mode": "dark", "workspace": "worktree"})");
  engine_.set_choice("chat_width", "wide");
  json::Value file_now = saved();
  EXPECT_EQ(file_now["theme_mode"], "dark");
  EXPECT_EQ(file_now["workspace"], "worktree");
  EXPECT_EQ(file_now["chat_width"], "wide");

  settings_store::reset_for_tests();
  const std::string bad = R"({"theme_mode": "dark", "inactive_days": "ten"})";
  write_text(file(), bad);
  engine_.set_choice("chat_width", "full");
  settle();
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder()))
    if (entry.path().filename().string().starts_with("settings.json.rejected-")) kept = read_text(entry.path()) == bad;
  EXPECT_TRUE(kept);
  EXPECT_EQ(file_json()["chat_width"], "full");
}

// Without the workspace the scoped pages have nowhere to write, but machine keys still save.
TEST_F(Engine, WithoutTheWorkspaceMachineKeysStillSave) {
  engine_.set_environments(nullptr);
  EXPECT_EQ(engine_.scoped().notice, "No connected environment shares its settings.");
  engine_.set_choice("workspace", "worktree");
  engine_.set_switch("confirm_delete", false);
  const json::Value file_now = saved();
  EXPECT_EQ(file_now["workspace"], "local");
  EXPECT_EQ(file_now["confirm_delete"], false);
}

}  // namespace
}  // namespace qc::settings
