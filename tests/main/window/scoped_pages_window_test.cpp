// The scoped pages and the Archive page in the program's window, offscreen, by element id: the
// locks and tags the scope gives the Storage rows, what a recording linked environment receives,
// the install note, the rescan button during its check, the folder buttons, and an archived row's
// menu with the delete question. Screenshots of the four pages go to the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "device/device_watch.h"
#include "json/json.h"
#include "ui/metal/theme.h"
#include "main/window/program_window.h"
#include "settings/settings_engine.h"
#include "store/dirs.h"
#include "store/settings_patch.h"
#include "ui/settings/archive/archive_rows_view.h"
#include "ui/settings/integrations/integrations_page.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/source_control/source_control_page.h"
#include "workspace/workspace_editors.h"
#include "workspace/workspace_fixture.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::ui {
namespace {

// This machine (writing through the settings service) and one linked environment that records
// every patch it is sent; both hold a project named "app".
class RecordingEnvironments : public settings::SettingsEnvironments {
 public:
  RecordingEnvironments(settings::SettingsService& service, std::string local_project)
      : service_(service), local_project_(std::move(local_project)) {}
  std::vector<settings::EnvironmentEntry> environment_entries() const override {
    settings::EnvironmentEntry here{"devbox", {{"app", local_project_}}, std::nullopt, service_.snapshot(), true};
    settings::EnvironmentEntry studio{"Studio", {{"app", "/srv/app"}}, std::string("studio"), studio_settings, true};
    return {here, studio};
  }
  void update_environment_settings(const std::optional<std::string>& environment, const SettingsPatch& patch) override {
    if (!environment) {
      service_.update([&patch](Settings& s) { apply_scoped_patch(s, patch); });
      return;
    }
    sent.push_back(patch.to_json_text());
    apply_scoped_patch(studio_settings, patch);
  }
  std::vector<std::string> sent;
  Settings studio_settings = Settings::defaults();

 private:
  settings::SettingsService& service_;
  std::string local_project_;
};

// Refuses every device request on the next turn of the event loop, as a failed install does.
class RefusingControls : public QObject, public DeviceControls {
 public:
  static constexpr const char* kRefusal = "installing device support: npm was not found. Install Node.js 22 or newer.";
  void configure(Wanted, Wanted, Answer done) override { refuse(std::move(done)); }
  void check_support(Answer done) override { refuse(std::move(done)); }
  void check_versions(Answer done) override { refuse(std::move(done)); }
  void install_tool(int, Answer done) override { refuse(std::move(done)); }

 private:
  void refuse(Answer done) {
    QTimer::singleShot(0, this, [done = std::move(done)] { done(std::string(kRefusal)); });
  }
};

class ScopedPagesWindow : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<settings::SettingsService> service;
  std::unique_ptr<settings::SettingsEngine> engine;
  std::unique_ptr<RecordingEnvironments> environments;
  std::unique_ptr<modules::ModuleHost> pages;
  std::unique_ptr<SettingsView> settings_view;
  std::unique_ptr<test::ProgramWindow> window;
  DeviceWatch watch;
  RefusingControls controls;
  std::optional<std::string> browser = std::string("/usr/bin/agent-browser");
  std::function<std::pair<git::ToolCheck, git::ToolCheck>()> checks;
  std::vector<QString> opened;
  bool confirm_delete = true;

  void SetUp() override {
    settings_store::reset_for_tests();
    std::filesystem::create_directories(project);
    auto s = services();
    s.confirm_delete = [this] { return confirm_delete; };
    ws = std::make_unique<Workspace>(project.string(), std::move(s));
    ws->start();
    jobs.wait_idle();
  }
  void TearDown() override {
    window.reset();
    settings_view.reset();
    pages.reset();
    engine.reset();
    service.reset();
    ws.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  // With `wait`, until the page's first jobs answered.
  void open(const char* page, bool wait = true) {
    service = std::make_unique<settings::SettingsService>(jobs);
    engine = std::make_unique<settings::SettingsEngine>(*service);
    environments = std::make_unique<RecordingEnvironments>(*service, project.string());
    engine->set_environments(environments.get());
    // The pages as the program registers them, over this window's services and stand-ins.
    pages = std::make_unique<modules::ModuleHost>();
    pages->add_shared(*service);
    auto& integrations = pages->emplace<IntegrationsServices>();
    integrations.watch = &watch;
    integrations.controls = &controls;
    integrations.find_agent_browser = [this] { return browser; };
    if (checks) pages->emplace<SourceControlServices>().run_checks = checks;
    test::add_settings_page_modules(*pages);
    SettingsViewServices vs;
    vs.settings = service.get();
    vs.engine = engine.get();
    vs.workspace = ws.get();
    vs.jobs = &jobs;
    vs.open_externally = [this](const QString& target) { opened.push_back(target); };
    vs.modules = pages.get();
    settings_view = std::make_unique<SettingsView>(std::move(vs));
    test::ProgramWindowOptions options;
    options.settings_view = settings_view.get();
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, options, 1200, 800);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    scene().settle();
    QTest::keyClick(scene().window(), Qt::Key_Comma, Qt::ControlModifier);
    scene().settle();
    ASSERT_TRUE(settings_view->is_open());
    settings_view->showPage(page);
    if (wait) settle();
    else scene().settle();
  }
  testing::FrameScene& scene() { return window->scene(); }
  void settle() {
    jobs.wait_idle();
    scene().settle();
  }
  QQuickItem* item(const QString& name) { return scene().item(name); }
  // The Archive page's rows are drawn by one item: a row or its button in view, in the scene.
  std::optional<QRectF> drawn(const QString& name) {
    auto* rows = qobject_cast<ArchiveRowsView*>(item("archive-rows"));
    if (!rows || !rows->isVisible()) return std::nullopt;
    const auto at = rows->element_rect(name);
    if (!at || at->isEmpty()) return std::nullopt;
    return rows->mapRectToScene(*at);
  }
  bool shown(const QString& name) { return scene().shown(name) || drawn(name); }
  bool click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
    if (!scene().shown(name))
      if (const auto at = drawn(name)) {
        QTest::mouseClick(scene().window(), button, {}, at->center().toPoint());
        settle();
        return true;
      }
    const bool ok = scene().click(name, button);
    settle();
    return ok;
  }
  bool disabled(const QString& name) { return item(name) && item(name)->property("disabled").toBool(); }
  QString text_under(const QString& row) {
    // Every text of the row, joined: what its label column says.
    QString out;
    std::vector<QQuickItem*> stack{item(row)};
    while (!stack.empty()) {
      QQuickItem* at = stack.back();
      stack.pop_back();
      if (!at) continue;
      if (at->isVisible() && at->property("text").isValid()) out += at->property("text").toString() + "\n";
      for (QQuickItem* c : at->childItems()) stack.push_back(c);
    }
    return out;
  }
  void pick_project() {
    ASSERT_TRUE(click("scope-project"));
    ASSERT_TRUE(click("scope-project-menu:1"));
    ASSERT_EQ(settings_view->project(), "app");
  }
  void shoot(const std::string& name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    ASSERT_TRUE(scene().grab().save(out + "/" + QString::fromStdString(name) + ".png"));
  }
  void screenshots(const char* page) {
    for (const char* theme : {"graphite", "bone"}) {
      metal::ThemeState& state = metal::theme_of(&scene().engine());
      themes::ThemeSettings look;
      look.theme_mode = std::string(theme) == "graphite" ? "dark" : "light";
      state.set_settings(look);
      state.apply(look.theme_mode == "dark");
      settle();
      shoot(std::string("settings-") + page + "-" + theme + (settings_view->project().isEmpty() ? "" : "-project"));
    }
  }
};

TEST_F(ScopedPagesWindow, StorageLocksOverridesAndTheLinkedEnvironment) {
  open("storage");
  EXPECT_TRUE(text_under("row-storage-worktrees-location").contains("Default: "));
  screenshots("storage");
  pick_project();
  const char* lock = "Applies to the whole environment. Pick All projects to change it.";
  for (const char* row : {"row-storage-worktrees-location", "row-storage-worktrees-deleted"}) {
    EXPECT_TRUE(text_under(row).contains(lock)) << row;
  }
  EXPECT_TRUE(shown("locked")) << "the overlay over the locked controls";
  EXPECT_FALSE(text_under("row-storage-worktrees-merged").contains(lock));

  // A per-project switch becomes this project's override, here and on the linked environment.
  ASSERT_TRUE(click("cleanup-merged"));
  const Settings local = settings_store::snapshot();
  ASSERT_TRUE(local.project_overrides.count(project.string()));
  EXPECT_FALSE(local.cleanup_merged_worktrees) << "the environment's own value stays";
  ASSERT_EQ(environments->sent.size(), 1u);
  EXPECT_NE(environments->sent[0].find("\"/srv/app\":{\"cleanup_merged_worktrees\":true}"), std::string::npos)
      << environments->sent[0];
  ASSERT_TRUE(shown("scope-tag-Override"));
  ASSERT_TRUE(shown("reset-Delete merged worktrees"));
  screenshots("storage");
  // The reset gives the project the environment's value back.
  ASSERT_TRUE(click("reset-Delete merged worktrees"));
  EXPECT_FALSE(settings_store::snapshot().project_overrides.count(project.string()));
  EXPECT_FALSE(shown("scope-tag-Override"));
}

TEST_F(ScopedPagesWindow, StorageFolderButtonsAndTheInactiveStepper) {
  std::filesystem::create_directories(*data_dir() / "threads");
  open("storage");
  EXPECT_FALSE(disabled("open-threads-dir"));
  EXPECT_TRUE(disabled("open-scratch-dir"));
  EXPECT_FALSE(disabled("open-settings-dir") && std::filesystem::exists(settings_path()->parent_path()));
  ASSERT_TRUE(click("open-threads-dir"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].startsWith("file:///"));
  click("open-scratch-dir");  // disabled: nothing opens
  EXPECT_EQ(opened.size(), 1u);

  ASSERT_TRUE(click("cleanup-inactive-toggle"));
  ASSERT_TRUE(shown("cleanup-inactive-value"));
  EXPECT_EQ(item("cleanup-inactive-value")->property("text").toString(), "8");
  ASSERT_TRUE(click("cleanup-inactive-more"));
  EXPECT_EQ(settings_store::snapshot().cleanup_inactive_worktrees, 9u);
  EXPECT_EQ(item("cleanup-inactive-value")->property("text").toString(), "9");
}

TEST_F(ScopedPagesWindow, IntegrationsTheLinkedEnvironmentAndTheInstallNote) {
  browser.reset();
  open("integrations");
  EXPECT_TRUE(text_under("row-agent-browser-access").contains(kAgentBrowserMissing));
  ASSERT_TRUE(click("agent-browser"));
  EXPECT_FALSE(settings_store::snapshot().agent_browser);
  ASSERT_EQ(environments->sent.size(), 1u);
  EXPECT_NE(environments->sent[0].find("\"values\":{\"agent_browser\":false}"), std::string::npos) << environments->sent[0];
  // A refused answer to the device hub switch.
  ASSERT_TRUE(click("device-hub"));
  QTRY_VERIFY(shown("row-device-error"));
  settle();  // the page lays out the new line
  EXPECT_TRUE(text_under("row-device-error").contains(RefusingControls::kRefusal));
  EXPECT_GT(item("row-device-error")->height(), 20) << "the line holds its text, inside the card";
  EXPECT_FALSE(shown("device-hub-status")) << "answered: nothing pending";
  if (ws->editors().installed().empty()) {
    EXPECT_TRUE(text_under("row-open-in").contains("No editor found"));
  } else {
    ASSERT_TRUE(click("default-editor"));
    ASSERT_TRUE(shown("dropdown-menu:default-editor:0"));
    ASSERT_TRUE(click(QStringLiteral("dropdown-menu:default-editor:%1").arg(ws->editors().installed().size() - 1)));
    EXPECT_EQ(ws->editors().preferred_editor(), ws->editors().installed().size() - 1);
    EXPECT_EQ(item("default-editor")->property("label").toString().toStdString(),
              ws->editors().installed().back().label);
  }
  screenshots("integrations");
  pick_project();
  screenshots("integrations");
}

TEST_F(ScopedPagesWindow, SourceControlRescanWaitsForItsCheck) {
  // The check holds until the test lets it end.
  auto release = std::make_shared<std::atomic<bool>>(false);
  checks = [release] {
    while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::pair{git::ToolCheck{"Available", "2.39.5", true},
                     git::ToolCheck{std::string(git::kGhMissing), std::nullopt, false}};
  };
  open("source-control", false);
  EXPECT_TRUE(disabled("rescan-source-control")) << "disabled while its check runs";
  EXPECT_TRUE(text_under("settings-body").contains(QStringLiteral("Looking for Git\u2026")));
  *release = true;
  settle();
  EXPECT_FALSE(disabled("rescan-source-control"));
  EXPECT_TRUE(shown("tool-Git"));
  EXPECT_TRUE(shown("tool-GitHub"));
  EXPECT_TRUE(text_under("settings-body").contains("2.39.5"));
  screenshots("source-control");
  ASSERT_TRUE(click("writing-style"));
  ASSERT_TRUE(click("dropdown-menu:writing-style:2"));
  EXPECT_EQ(settings_store::snapshot().writing_style, WritingStyle::Custom);
  EXPECT_TRUE(shown("writing_instructions"));
  pick_project();
  screenshots("source-control");
}

TEST_F(ScopedPagesWindow, AnArchivedRowsMenuAndTheDeleteQuestion) {
  ws.reset();
  write_thread(test::thread_record("t1", project.string()));
  auto s = services();
  s.confirm_delete = [this] { return confirm_delete; };
  ws = std::make_unique<Workspace>(project.string(), std::move(s));
  ws->start();
  jobs.wait_idle();
  ws->thread_actions().archive_thread(ws->find_thread("t1"));
  jobs.wait_idle();
  ASSERT_EQ(ws->archived_threads().size(), 1u);
  open("archive");
  ASSERT_TRUE(shown("archived-thread:0"));
  ASSERT_TRUE(shown("unarchive-thread:0"));
  screenshots("archive");
  ASSERT_TRUE(click("archived-thread:0", Qt::RightButton));
  ASSERT_TRUE(shown("archived-thread:0-menu:1"));
  ASSERT_TRUE(click("archived-thread:0-menu:1"));  // Delete
  ASSERT_TRUE(shown("delete-cancel"));
  ASSERT_TRUE(click("delete-cancel"));
  EXPECT_EQ(ws->archived_threads().size(), 1u) << "Cancel keeps it";
  ASSERT_TRUE(click("archived-thread:0", Qt::RightButton));
  ASSERT_TRUE(click("archived-thread:0-menu:1"));
  ASSERT_TRUE(click("delete-confirm"));
  EXPECT_TRUE(ws->archived_threads().empty());
  EXPECT_TRUE(text_under("settings-body").contains("No archived threads"));
}

}  // namespace
}  // namespace qc::ui
