// The settings window's Keybindings, Diagnostics and Open source licenses pages in the program's
// frame, offscreen, driven by element id: the search field and its empty note, the groups and
// keycaps, the process table with a real child and its KILL, the licence search and folding.
// Screenshots of each page in Graphite and Bone go to the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QQuickItem>
#include <QTest>

#include "main/window/program_window.h"
#include "process/child_process.h"
#include "store/settings_store.h"
#include "ui/metal/theme.h"
#include "ui/settings/licenses/license_notices.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

class SettingsPagesWindowTest : public test::WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "app";
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;

  void SetUp() override {
    // The store's cache is the process's: each test starts from its own (empty) config folder.
    settings_store::reset_for_tests();
    std::filesystem::create_directories(project);
    WorkspaceServices s = services();
    // This machine's scoped settings reach the window's settings service, as in the program.
    s.change_settings = [this](const std::function<void(Settings&)>& change) {
      if (window) window->settings().update(change);
    };
    ws = std::make_unique<Workspace>(project.string(), std::move(s));
    ws->start();
    jobs.wait_idle();
  }
  void TearDown() override {
    window.reset();
    ws.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  void open(int width = 1280, int height = 860) {
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys, WindowFeatureOptions{}, width, height);
    ASSERT_TRUE(window->ok()) << window->error().toStdString();
    settle();
    QTest::keyClick(scene().window(), Qt::Key_Comma, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(view().is_open());
  }
  testing::FrameScene& scene() { return window->scene(); }
  SettingsView& view() { return *window->settings_window(); }
  void settle() {
    jobs.wait_idle();
    scene().settle();
  }
  QQuickItem* item(const QString& name) { return scene().item(name); }
  bool shown(const QString& name) { return scene().shown(name); }
  bool click(const QString& name) {
    const bool ok = scene().click(name);
    settle();
    return ok;
  }
  void type(const char* text) {
    for (const char* p = text; *p; ++p) QTest::keyClick(scene().window(), *p);
    settle();
  }
  void set_theme(const char* id, bool dark) {
    themes::ThemeSettings settings;
    settings.theme_mode = dark ? "dark" : "light";
    (dark ? settings.dark_theme : settings.light_theme) = id;
    metal::ThemeState& theme = metal::theme_of(&scene().engine());
    theme.set_settings(settings);
    theme.apply(dark);
  }
  // The page in both palettes, Graphite last so the rest of the test sees it.
  void shoot(const char* name) {
    const QString out = QStringLiteral(QC_WINDOW_SHOTS);
    QDir().mkpath(out);
    for (auto [id, dark] : {std::pair{"bone", false}, std::pair{"graphite", true}}) {
      set_theme(id, dark);
      settle();
      ASSERT_TRUE(scene().grab().save(out + "/settings-" + name + "-" + id + ".png"));
    }
  }
  // Scrolls the page so that `name` is inside the list's view.
  void scroll_to(const QString& name) {
    QQuickItem* s = item("settings-scroll");
    QQuickItem* target = item(name);
    ASSERT_TRUE(s && target) << name.toStdString();
    const qreal y = target->mapToItem(s->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
    s->setProperty("contentY", std::max(0.0, y - 80));
    settle();
  }
};

TEST_F(SettingsPagesWindowTest, GeneralMenusSwitchesResetsAndTheLegacyFold) {
  open();
  ASSERT_TRUE(shown("row-default-model"));
  EXPECT_TRUE(shown("default-model"));
  EXPECT_TRUE(shown("default-reasoning"));
  shoot("general");
  ASSERT_TRUE(click("default-access"));
  ASSERT_TRUE(shown("dropdown-menu:default-access:0"));
  shoot("general-permissions");
  ASSERT_TRUE(click("dropdown-menu:default-access:4"));
  jobs.wait_idle();
  EXPECT_EQ(settings_store::snapshot().default_access, "plan");
  EXPECT_EQ(item("default-access")->property("label").toString(), "Plan");

  scroll_to("row-fold-turns");
  ASSERT_TRUE(click("fold-turns"));
  EXPECT_FALSE(settings_store::snapshot().fold_turns);
  ASSERT_TRUE(shown("reset-Fold finished turns"));
  ASSERT_TRUE(click("reset-Fold finished turns"));
  EXPECT_TRUE(settings_store::snapshot().fold_turns);

  scroll_to("fold-legacy");
  EXPECT_FALSE(shown("row-legacy-sidebar"));
  ASSERT_TRUE(click("fold-legacy"));
  scroll_to("row-legacy-sidebar");
  EXPECT_TRUE(shown("row-legacy-sidebar"));
}

TEST_F(SettingsPagesWindowTest, KeybindingsGroupsKeycapsAndTheEmptyNote) {
  open();
  ASSERT_TRUE(click("settings-page-Keybindings"));
  EXPECT_EQ(view().page(), kKeybindingsPage);
  ASSERT_TRUE(shown("section-keybindings"));
  ASSERT_TRUE(shown("keybindings-search"));
  EXPECT_TRUE(shown("keybinding-group-Navigation"));
  EXPECT_TRUE(shown("keybinding-sidebar.toggle-Always"));
  EXPECT_FALSE(shown("keybindings-empty"));
  EXPECT_FALSE(shown("keybinding-group-Project scripts")) << "no bindings in it";
  shoot("keybindings");

  ASSERT_TRUE(click("keybindings-search-input"));
  type("ctrl+shift+");
  EXPECT_TRUE(shown("keybinding-thread.previous-Always"));
  EXPECT_FALSE(shown("keybinding-sidebar.toggle-Always")) << "Ctrl+B has no Shift";
  type("zzz");
  EXPECT_TRUE(shown("keybindings-empty"));
  for (const char* g : {"Navigation", "Threads", "Composer", "Terminal", "Other"})
    EXPECT_FALSE(shown(QStringLiteral("keybinding-group-") + g)) << g;
}

TEST_F(SettingsPagesWindowTest, TheSearchOpensTheKeybindingsSectionForABindingHit) {
  open();
  ASSERT_TRUE(click("settings-search-input"));
  type("sidebar toggle");
  ASSERT_FALSE(view().result_rows().rows().empty());
  EXPECT_EQ(view().result_rows().rows().back().title, "Sidebar: Toggle");
  view().openResult(int(view().result_rows().rows().size()) - 1);
  QTest::qWait(100);
  settle();
  EXPECT_EQ(view().page(), kKeybindingsPage);
  EXPECT_EQ(view().target_id(), "keybindings");
  ASSERT_TRUE(view().target());
  EXPECT_TRUE(view().target()->bounds->has_value()) << "the section reported where it is";
}

std::unique_ptr<process::ChildProcess> sleeping_child() {
  process::Command command;
  command.program = "/bin/sleep";
  command.args = {"30"};
  command.env = process::Environment::current();
  process::SpawnOptions options;
  options.stdin_mode = options.stdout_mode = options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "diag";
  auto child = process::ChildProcess::spawn(command, options, {});
  return child ? std::move(*child) : nullptr;
}

TEST_F(SettingsPagesWindowTest, DiagnosticsListsTheProgramAndKillsAChild) {
  auto child = sleeping_child();
  ASSERT_TRUE(child);
  const QString pid = QString::number(child->pid());
  open();
  view().showPage(kDiagnosticsPage);
  settle();
  ASSERT_TRUE(shown("resource-monitor"));
  ASSERT_TRUE(shown("live-processes"));
  const QString self = QString::number(::getpid());
  for (int i = 0; i < 50 && !shown("process-" + pid); ++i) {
    QTest::qWait(40);
    click("refresh-processes");
  }
  ASSERT_TRUE(shown("process-" + self)) << "the program's own row";
  EXPECT_FALSE(shown("signal-KILL-" + self)) << "never the program itself";
  ASSERT_TRUE(shown("process-" + pid));
  EXPECT_TRUE(shown("signal-INT-" + pid));
  EXPECT_TRUE(item("refresh-monitor-checked")->property("text").toString().startsWith("Checked "));
  EXPECT_GE(item("monitor-Process count")->property("text").toString().toInt(), 2);
  shoot("diagnostics");
  scroll_to("process-" + pid);
  ASSERT_TRUE(click("signal-KILL-" + pid));
  ASSERT_TRUE(child->wait_for(std::chrono::seconds(5)));
  for (int i = 0; i < 50 && shown("process-" + pid); ++i) {
    QTest::qWait(40);
    click("refresh-processes");
  }
  EXPECT_FALSE(shown("process-" + pid)) << "gone from the table";
}

TEST_F(SettingsPagesWindowTest, LicencesSearchCountAndFolding) {
  open();
  view().showPage(kLicensesPage);
  settle();
  const std::size_t total = licenses::license_notices(licenses::built_package_table()).size();
  ASSERT_TRUE(shown("licenses-count"));
  EXPECT_EQ(item("licenses-count")->property("text").toString(), QString::number(total) + " notices");
  EXPECT_FALSE(shown("licenses-search")) << "a button until it is opened";
  ASSERT_TRUE(shown("license:0"));
  EXPECT_TRUE(shown("license-source:0")) << "the fonts have a web address";
  EXPECT_FALSE(shown("license-source:2")) << "Claude Rido has none";
  ASSERT_TRUE(click("license:0"));
  shoot("licenses");
  ASSERT_TRUE(click("license:0"));

  ASSERT_TRUE(click("search-licenses"));
  ASSERT_TRUE(shown("licenses-search"));
  EXPECT_TRUE(item("licenses-search-input")->hasActiveFocus());
  type("isc");
  EXPECT_TRUE(item("licenses-count")->property("text").toString().endsWith(" of " + QString::number(total)));
  EXPECT_TRUE(shown("license:0"));
  type("zzzz");
  EXPECT_TRUE(shown("licenses-empty"));
  EXPECT_EQ(item("licenses-count")->property("text").toString(), "0 of " + QString::number(total));
}

}  // namespace
}  // namespace qc::ui
