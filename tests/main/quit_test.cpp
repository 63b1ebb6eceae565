#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <csignal>
#include <functional>

#include "actions/actions.h"
#include "actions/key_bindings.h"
#include "main/quit.h"
#include "main/quit_signals.h"
#include "toolkit/action_handler.h"
#include "toolkit/app_hooks.h"
#include "toolkit/dispatcher.h"
#include "toolkit/qml_fixture.h"
#include "toolkit/root_view.h"

namespace qc {
namespace {

using namespace std::chrono_literals;

const char* kFixture = R"(
import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

Window {
    width: 640; height: 400
    RootView {
        anchors.fill: parent
        Item {
            objectName: "workspace"
            KeyContext.name: "Workspace"
            anchors.fill: parent
            TextField { objectName: "composer"; width: 300 }
        }
    }
}
)";

class Quitting : public ::testing::Test {
 protected:
  void SetUp() override {
    actions::register_actions(registry_);
    quit_.install_quit_handler(registry_);
    hooks_.set_application_quitter([this] {
      ++quits_;
      if (toolkit::dispatching_action()) ++quits_inside_dispatch_;
    });
    quit_.set_clock([this] { return now_; });
    ASSERT_EQ(actions::bind_key_bindings(map_), std::nullopt);
    ASSERT_TRUE(fx_.ok()) << fx_.error().toStdString();
    toolkit::install_key_dispatcher(fx_.window(), map_, registry_);
    quit_.install_close_guard(fx_.window());
    ASSERT_TRUE(fx_.focus("composer"));
    root_ = toolkit::root_view(fx_.window());
    ASSERT_TRUE(root_);
  }

  void TearDown() override {
    QCoreApplication::processEvents();  // run anything still scheduled while the fakes live
    EXPECT_EQ(quits_inside_dispatch_, 0) << "quitting must wait until the dispatch is over";
  }

  // The settings as the settings service hands them on.
  void sync_settings() { quit_.set_settings({shortcut_, confirm_close_}); }

  // One ctrl-q at `at` after the start, then the work scheduled after the dispatch.
  void ctrl_q(std::chrono::milliseconds at) {
    sync_settings();
    now_ = start_ + at;
    QTest::keyClick(fx_.window(), Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }

  QStringList toast_texts() const {
    QStringList out;
    for (const auto& t : root_->toasts()->toasts()) out << t.message;
    return out;
  }
  toolkit::DialogModel* dialog() const { return root_->dialog(); }

  toolkit::AppHooks hooks_;
  toolkit::ActionRegistry registry_;
  toolkit::KeyMap map_;
  Quit quit_{hooks_, map_};
  test::QmlWindow fx_{kFixture};
  toolkit::RootViewBase* root_ = nullptr;
  std::string shortcut_ = "hold";
  bool confirm_close_ = false;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::time_point() + 1000h;
  std::chrono::steady_clock::time_point now_ = start_;
  int quits_ = 0;
  int quits_inside_dispatch_ = 0;
};

TEST_F(Quitting, PressQuitsAtOnceWithoutConfirmation) {
  shortcut_ = "press";
  ctrl_q(0ms);
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(toast_texts().isEmpty());
  EXPECT_FALSE(dialog()->is_open());
}

TEST_F(Quitting, PressWithConfirmationAsksAndEnterQuits) {
  shortcut_ = "press";
  confirm_close_ = true;
  // The dialog names the running agents only when one is at work.
  const struct {
    bool working;
    const char* text;
  } cases[] = {
      {true, "Running agents and terminals stop. Press Enter to quit, or Escape to stay."},
      {false, "Press Enter to quit, or Escape to stay."},
  };
  int expected_quits = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.working);
    quit_.set_agents_working([&c] { return c.working; });
    ctrl_q(0ms);
    ASSERT_TRUE(dialog()->is_open());
    EXPECT_EQ(dialog()->title(), "Quit Quorline Rido?");
    EXPECT_EQ(dialog()->text(), c.text);
    EXPECT_EQ(dialog()->confirm_text(), "Quit");
    EXPECT_TRUE(quit_.quit_dialog_open());
    EXPECT_EQ(quits_, expected_quits);
    QTest::keyClick(fx_.window(), Qt::Key_Return);
    EXPECT_EQ(quits_, ++expected_quits);
    EXPECT_FALSE(dialog()->is_open());
    EXPECT_FALSE(quit_.quit_dialog_open());
  }
}

TEST_F(Quitting, TheHintLastsAsLongAsASecondPressQuits) {
  quit_.set_clock({});  // the toast's timer runs on the real clock
  shortcut_ = "double";
  sync_settings();
  QTest::keyClick(fx_.window(), Qt::Key_Q, Qt::ControlModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(toast_texts(), QStringList{"Press Ctrl+Q again to quit."});
  QElapsedTimer shown;
  shown.start();
  while (!toast_texts().isEmpty() && shown.elapsed() < 4000) QTest::qWait(20);
  ASSERT_TRUE(toast_texts().isEmpty());
  EXPECT_LE(shown.elapsed(), kQuitRepeatWindow.count() + 400);
  // Once the hint is gone a press asks again instead of quitting.
  QTest::qWait(static_cast<int>(std::max<qint64>(0, kQuitRepeatWindow.count() - shown.elapsed())) + 10);
  QTest::keyClick(fx_.window(), Qt::Key_Q, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(quits_, 0);
  EXPECT_EQ(toast_texts().size(), 1);
}

TEST_F(Quitting, EscapeStaysAndTheDialogIsNeverOpenedTwice) {
  confirm_close_ = true;
  ctrl_q(0ms);  // hold: the hint only
  EXPECT_FALSE(dialog()->is_open());
  int dialog_changes = 0;
  QObject::connect(dialog(), &toolkit::DialogModel::changed, [&] { ++dialog_changes; });
  ctrl_q(300ms);
  ASSERT_TRUE(dialog()->is_open());
  ctrl_q(600ms);  // the dialog has the focus, ctrl-q still quits: it leaves the open dialog alone
  EXPECT_EQ(dialog_changes, 1);
  QTest::keyClick(fx_.window(), Qt::Key_Escape);
  EXPECT_FALSE(dialog()->is_open());
  EXPECT_FALSE(quit_.quit_dialog_open());
  EXPECT_EQ(quits_, 0);
  EXPECT_EQ(fx_.window()->activeFocusItem(), fx_.find("composer"));
  // The record was not renewed by the presses that asked: still within 1.2 s of the first one.
  ctrl_q(1100ms);
  EXPECT_TRUE(dialog()->is_open());
  EXPECT_EQ(toast_texts().size(), 1);
}

TEST_F(Quitting, DoubleAndHoldWithTheRepeatWindow) {
  shortcut_ = "double";
  ctrl_q(0ms);
  EXPECT_EQ(toast_texts(), QStringList{"Press Ctrl+Q again to quit."});
  ctrl_q(1500ms);  // too late: the hint again, and a new record
  EXPECT_EQ(quits_, 0);
  EXPECT_EQ(toast_texts().size(), 2);
  ctrl_q(2000ms);  // 0.5 s after the new record
  EXPECT_EQ(quits_, 1);

  shortcut_ = "hold";
  root_->toasts()->dismiss(root_->toasts()->toasts()[0].id);
  root_->toasts()->dismiss(root_->toasts()->toasts()[0].id);
  ctrl_q(10000ms);
  EXPECT_EQ(toast_texts(), QStringList{"Hold Ctrl+Q, or press it again, to quit."});
  ctrl_q(11200ms);  // exactly 1.2 s: not yet
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(toast_texts().size(), 2);
  // Holding the keys: the repeats dispatch Quit again.
  now_ = start_ + 11230ms;
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q"), /*autorep=*/true);
  QCoreApplication::sendEvent(fx_.window(), &repeat);
  QCoreApplication::processEvents();
  EXPECT_EQ(quits_, 2);
}

TEST(QuitHint, NamesTheQuitShortcutAsBound) {
  EXPECT_EQ(quit_hint_text("double", "Ctrl+Q"), "Press Ctrl+Q again to quit.");
  EXPECT_EQ(quit_hint_text("hold", "Ctrl+Q"), "Hold Ctrl+Q, or press it again, to quit.");
  EXPECT_EQ(quit_hint_text("double", "Ctrl+Alt+W"), "Press Ctrl+Alt+W again to quit.");
  EXPECT_EQ(quit_hint_text("hold", ""), "Hold the quit shortcut, or press it again, to quit.");
}

TEST_F(Quitting, TheShortcutSettingIsReadAtEveryPress) {
  shortcut_ = "double";
  ctrl_q(0ms);
  EXPECT_EQ(quits_, 0);
  shortcut_ = "press";
  ctrl_q(5000ms);
  EXPECT_EQ(quits_, 1);
  shortcut_ = "hold";
  ctrl_q(20000ms);
  EXPECT_EQ(toast_texts().last(), "Hold Ctrl+Q, or press it again, to quit.");
  EXPECT_EQ(quits_, 1);
}

TEST_F(Quitting, CloseButtonFollowsConfirmClose) {
  confirm_close_ = true;
  sync_settings();
  EXPECT_FALSE(fx_.window()->close());
  EXPECT_TRUE(fx_.window()->isVisible());
  ASSERT_TRUE(dialog()->is_open());
  EXPECT_FALSE(fx_.window()->close());  // a second click: still the one dialog
  QTest::keyClick(fx_.window(), Qt::Key_Return);
  EXPECT_EQ(quits_, 1);

  // A second application context that has not quit: the guard asks again.
  toolkit::AppHooks fresh_hooks;
  fresh_hooks.set_application_quitter([this] { ++quits_; });
  Quit fresh(fresh_hooks, map_);
  fresh.set_settings({shortcut_, false});
  for (QObject* child : fx_.window()->children())
    if (child->objectName() == "close-guard") delete child;
  fresh.install_close_guard(fx_.window());
  EXPECT_TRUE(fx_.window()->close());
  EXPECT_FALSE(fx_.window()->isVisible());
  EXPECT_FALSE(dialog()->is_open());
}

TEST_F(Quitting, ConfirmAsksOnlyWithConfirmCloseAndARootView) {
  confirm_close_ = true;
  sync_settings();
  QQuickWindow bare;
  EXPECT_FALSE(quit_.confirm_quit(&bare));  // nowhere to ask: quitting is not blocked
  EXPECT_FALSE(quit_.quit_dialog_open());
  confirm_close_ = false;
  sync_settings();
  EXPECT_FALSE(quit_.confirm_quit(fx_.window()));
  EXPECT_FALSE(dialog()->is_open());
}

TEST(QuitSignals, TermAndHangUpSaveLikeAQuitThenEnd) {
  // The quit handlers (the workspace's save) run on the UI thread, once, then the loop ends; a
  // second signal while quitting changes nothing.
  toolkit::AppHooks hooks;
  int saves = 0;
  int quits = 0;
  hooks.on_app_quit([&] { ++saves; });
  hooks.set_application_quitter([&] { ++quits; });
  QObject owner;
  install_quit_signals(hooks, &owner);
  auto pump = [](int ms, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  ::raise(SIGHUP);  // a logout
  pump(5000, [&] { return quits > 0; });
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(quits, 1);
  ::raise(SIGTERM);  // the process lives on: the signal was caught
  pump(300, [] { return false; });
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace qc
