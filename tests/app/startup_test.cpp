#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <csignal>

#include "browser/browser_watch.h"
#include "catalog/catalog.h"
#include "device/device_watch.h"
#include "main/app.h"
#include "main/launch.h"
#include "main/quit.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "toolkit/app_hooks.h"
#include "toolkit/dialog_model.h"
#include "toolkit/root_view.h"
#include "toolkit/toast_model.h"
#include "workspace/workspace.h"

namespace {

QString program() { return QString::fromStdString((qc::test::build_dir() / "src/main/quorline-code").string()); }

// Runs the real program with an environment of our choosing and no display unless given.
struct ProgramRun {
  int exit_code = -1;
  QProcess::ExitStatus status = QProcess::NormalExit;
  QString err;
  bool still_running = false;
};

// The catalog's probes at start-up would ask the npm registry for releases: nothing may leave the
// machine in a test.
void no_release_checks(const std::filesystem::path& config_home) {
  std::filesystem::create_directories(config_home / "quorline-code");
  std::ofstream(config_home / "quorline-code" / "settings.json") << R"({"update_checks": false})";
}

ProgramRun run_program(const QStringList& args, const QStringList& env_changes, int wait_ms) {
  qc::test::TempDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("HOME", QString::fromStdString(home.path().string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
  env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
  no_release_checks(home / "config");
  for (const auto& change : env_changes) {
    const auto eq = change.indexOf('=');
    env.insert(change.left(eq), change.mid(eq + 1));
  }
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program(), args);
  ProgramRun r;
  if (!p.waitForStarted(5000)) return r;
  if (!p.waitForFinished(wait_ms)) {
    r.still_running = true;
    ::kill(pid_t(p.processId()), SIGTERM);
    p.waitForFinished(5000);
  }
  r.exit_code = p.exitCode();
  r.status = p.exitStatus();
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

TEST(Startup, WithoutADisplayItFailsWithTheReasonAndAStatus) {
  for (const QString platform : {"", "xcb", "wayland"}) {
    SCOPED_TRACE(platform.toStdString());
    const ProgramRun r = run_program({}, {"QT_QPA_PLATFORM=" + platform}, 20000);
    ASSERT_FALSE(r.still_running);
    EXPECT_EQ(r.status, QProcess::NormalExit) << "ended by a signal: " << r.err.toStdString();
    EXPECT_NE(r.exit_code, 0);
    EXPECT_TRUE(r.err.contains("failed to open the main window: ")) << r.err.toStdString();
  }
}

TEST(Startup, QtNeverTakesAnArgumentAsAnOption) {
  // Were "-platform xyz" read by Qt, the program would stop at once for want of that plugin.
  const ProgramRun r = run_program({"-platform", "xyz", "--help"}, {"QT_QPA_PLATFORM=offscreen"}, 1500);
  EXPECT_TRUE(r.still_running) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("failed to open the main window"));
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("HOME", QByteArray::fromStdString(home_.path().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home_ / "config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home_ / "data").string()));
    no_release_checks(home_ / "config");
  }
  QQuickView* main_window() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (auto* view = qobject_cast<QQuickView*>(w)) return view;
    return nullptr;
  }
  qc::test::TempDir home_;
};

TEST_F(MainWindow, OpensWithItsOptionsAndTheWorkspace) {
  qc::App app;
  const std::string project = std::string("/no/such/place-\xff", 17);
  ASSERT_TRUE(qc::launch(app, project));
  QQuickView* window = main_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  EXPECT_EQ(window->title(), "New thread \u2014 Quorline Rido");  // the draft it opens on
  EXPECT_EQ(window->size(), QSize(1280, 840));
  EXPECT_EQ(window->minimumSize(), QSize(820, 520));
  EXPECT_EQ(QGuiApplication::desktopFileName(), "quorline-code");
  EXPECT_EQ(window->visibility(), QWindow::Windowed);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 4);

  ASSERT_NE(app.workspace(), nullptr);
  EXPECT_EQ(app.workspace()->project_path(), project);  // handed on byte for byte
  ASSERT_NE(window->rootObject(), nullptr);
  EXPECT_NE(window->rootObject()->findChild<QQuickItem*>("workspace"), nullptr);
  EXPECT_NE(app.modules().find<qc::browser::BrowserWatch>(), nullptr);
  EXPECT_NE(app.modules().find<qc::DeviceWatch>(), nullptr);

  const QImage shot = window->grabWindow();
  EXPECT_EQ(shot.size(), QSize(1280, 840));
  shot.save(QString::fromStdString((qc::test::screenshot_dir() / "main-window.png").string()));
}

// The providers' probes (agent programs and npm, started on threads of their own) wait for the
// window's first frame, so they never compete with drawing it; they start as soon as it is drawn.
TEST_F(MainWindow, TheProvidersAreProbedOnceTheWindowHasDrawn) {
  qc::App app;
  ASSERT_TRUE(qc::launch(app, std::nullopt));
  const qc::catalog::Catalog* catalog = app.modules().find<qc::catalog::Catalog>();
  ASSERT_NE(catalog, nullptr);
  ASSERT_FALSE(catalog->entries().empty());
  auto probed = [&] {
    for (const auto& e : catalog->entries())
      if (e.probing || e.probed_at) return true;
    return false;
  };
  EXPECT_FALSE(probed()) << "a probe started before the window was drawn";
  QQuickView* window = main_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_TRUE(QTest::qWaitFor(probed, 5000));
}

// The key bindings, the quit listener and the close guard are live in the real window, with
// the default settings ("hold", confirm_close on).
TEST_F(MainWindow, QuitKeyAndCloseButtonGoThroughTheConfirmation) {
  int quits = 0;
  qc::App app;
  app.hooks().set_application_quitter([&] { ++quits; });
  ASSERT_TRUE(qc::launch(app, std::nullopt));
  QQuickView* window = main_window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto* root = qc::toolkit::root_view(window);
  ASSERT_NE(root, nullptr);

  QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_FALSE(root->toasts()->toasts().isEmpty());
  EXPECT_EQ(root->toasts()->toasts().back().message, "Hold Ctrl+Q, or press it again, to quit.");

  QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);  // within 1.2 s: asks
  QTest::qWait(50);
  EXPECT_TRUE(root->dialog()->is_open());
  EXPECT_EQ(root->dialog()->title(), "Quit Quorline Rido?");
  EXPECT_EQ(quits, 0);

  QTest::keyClick(window, Qt::Key_Escape);  // stay
  QTest::qWait(50);
  EXPECT_FALSE(root->dialog()->is_open());
  EXPECT_TRUE(window->isVisible());

  window->close();  // the close button: the dialog again, the window stays
  QTest::qWait(50);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(root->dialog()->is_open());
  QTest::keyClick(window, Qt::Key_Return);
  QTest::qWait(50);
  EXPECT_EQ(quits, 1);
}

}  // namespace
