#include <gtest/gtest.h>

#include <QtQml/QQmlExtensionPlugin>

#include "main/actions.h"
#include "main/key_bindings.h"
#include "toolkit/action_handler.h"
#include "toolkit/dispatcher.h"
#include "toolkit/qml_fixture.h"

Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)

namespace qc {
namespace {

TEST(KeyBindings, TheTableParsesWithItsTwoBatchesInOrder) {
  EXPECT_EQ(default_key_bindings().size(), 56u);
  const auto passthrough = terminal_passthrough_bindings();
  EXPECT_EQ(passthrough.size(), 12u);
  for (const auto& b : passthrough) {
    EXPECT_EQ(b.context, "Terminal");
    EXPECT_TRUE(b.action->partial_eq(toolkit::NoAction())) << b.keystroke;
  }
  toolkit::ActionRegistry registry;
  register_actions(registry);
  toolkit::KeyMap map;
  ASSERT_EQ(bind_key_bindings(map), std::nullopt);
  ASSERT_EQ(map.bindings().size(), 68u);
  EXPECT_EQ(map.bindings()[55].keystroke_text, "shift-insert");
  EXPECT_EQ(map.bindings()[56].keystroke_text, "ctrl-k");
  for (const auto& b : map.bindings()) {
    EXPECT_TRUE(registry.contains(b.action->name())) << b.action->name();
    EXPECT_NE(b.action->name(), "quorline_code::OpenProject");
    EXPECT_NE(b.action->name(), "quorline_code::FocusSearch");
  }
}

const char* kFixture = R"(
import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

Window {
    width: 640; height: 400
    property string terminalKeys: ""
    Item {
        objectName: "workspace"
        KeyContext.name: "Workspace"
        anchors.fill: parent
        Item {
            objectName: "chat"
            KeyContext.name: "ChatView"
            width: 300; height: 100
            TextField { objectName: "composer"; width: 300 }
        }
        Item {
            objectName: "terminal"
            KeyContext.name: "Terminal"
            y: 120; width: 200; height: 100
            Keys.onPressed: (event) => {
                event.accepted = true
                if (event.key < Qt.Key_Shift || event.key > Qt.Key_Alt)  // not the modifiers alone
                    terminalKeys += event.key + ","
            }
        }
        Item {
            objectName: "settings"
            KeyContext.name: "SettingsView"
            y: 240; width: 300; height: 100
            TextField { objectName: "settings-search"; width: 300 }
        }
    }
}
)";

class BoundWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    register_actions(registry_);
    ASSERT_EQ(bind_key_bindings(map_), std::nullopt);
    ASSERT_TRUE(fx_.ok()) << fx_.error().toStdString();
    toolkit::install_key_dispatcher(fx_.window(), map_, registry_);
    using namespace actions;
    record(fx_.find("workspace"),
           {ToggleSidebar::kName, ToggleCommandPalette::kName, NewThread::kName, NewThreadLocal::kName,
            PreviousThread::kName, NextThread::kName, OpenUsage::kName, ToggleTerminal::kName, NewTerminal::kName,
            CopyThreadReference::kName, OpenSettings::kName});
    record(fx_.find("chat"), {FindInThread::kName, Interrupt::kName});
    record(fx_.find("terminal"), {TerminalCopy::kName, TerminalPaste::kName});
    record(fx_.find("settings"), {CloseSettings::kName});
    toolkit::add_action_handler(fx_.find("workspace"), UndoThreadAction::kName, nullptr,
                                [this](const toolkit::Action& a) {
                                  seen_.emplace_back(a.name());
                                  return false;  // nothing to undo
                                });
    // Quit is application-wide; a listener sees it after the focus path.
    toolkit::add_action_handler(fx_.find("workspace"), Quit::kName, nullptr, [this](const toolkit::Action& a) {
      seen_.emplace_back(a.name());
      return true;
    });
  }

  void record(QQuickItem* item, std::initializer_list<std::string_view> names) {
    for (auto name : names)
      toolkit::add_action_handler(item, name, nullptr, [this](const toolkit::Action& a) {
        seen_.emplace_back(a.name());
        return true;
      });
  }

  // The action a key press produced (empty when none), forgetting it for the next press.
  std::string press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    seen_.clear();
    QTest::keyClick(fx_.window(), key, mods);
    std::string out;
    for (const auto& s : seen_) out += (out.empty() ? "" : " ") + s.substr(s.find("::") + 2);
    return out;
  }
  QString terminal_keys() const { return fx_.window()->property("terminalKeys").toString(); }

  toolkit::ActionRegistry registry_;
  toolkit::KeyMap map_;
  test::QmlWindow fx_{kFixture};
  std::vector<std::string> seen_;
};

const auto kCtrl = Qt::ControlModifier;
const auto kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

TEST_F(BoundWindow, InATerminal) {
  ASSERT_TRUE(fx_.focus("terminal"));
  EXPECT_EQ(press(Qt::Key_N, kCtrl), "NewTerminal");
  EXPECT_EQ(press(Qt::Key_C, kCtrlShift), "TerminalCopy");
  EXPECT_EQ(press(Qt::Key_Insert, Qt::ShiftModifier), "TerminalPaste");
  EXPECT_EQ(press(Qt::Key_J, kCtrl), "ToggleTerminal");
  EXPECT_EQ(press(Qt::Key_Q, kCtrl), "Quit");
  EXPECT_EQ(press(Qt::Key_B, kCtrl), "ToggleSidebar");
  EXPECT_EQ(press(Qt::Key_BraceLeft, kCtrlShift), "PreviousThread");
  ASSERT_EQ(terminal_keys(), "");
  // The pass-through rows: no workspace action, the keys reach the terminal as input.
  EXPECT_EQ(press(Qt::Key_K, kCtrl), "");
  EXPECT_EQ(press(Qt::Key_U, kCtrl), "");
  EXPECT_EQ(press(Qt::Key_Z, kCtrl), "");
  EXPECT_EQ(press(Qt::Key_O, kCtrlShift), "");
  EXPECT_EQ(press(Qt::Key_Tab), "");
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), "");
  EXPECT_EQ(terminal_keys(), QString("%1,%2,%3,%4,%5,%6,")
                                 .arg(Qt::Key_K)
                                 .arg(Qt::Key_U)
                                 .arg(Qt::Key_Z)
                                 .arg(Qt::Key_O)
                                 .arg(Qt::Key_Tab)
                                 .arg(Qt::Key_Backtab));
  EXPECT_EQ(fx_.window()->activeFocusItem(), fx_.find("terminal"));
}

TEST_F(BoundWindow, InTheComposer) {
  ASSERT_TRUE(fx_.focus("composer"));
  EXPECT_EQ(press(Qt::Key_F, kCtrl), "FindInThread");
  EXPECT_EQ(press(Qt::Key_Escape), "Interrupt");
  EXPECT_EQ(press(Qt::Key_N, kCtrl), "NewThread");
  EXPECT_EQ(press(Qt::Key_K, kCtrl), "ToggleCommandPalette");
  EXPECT_EQ(press(Qt::Key_Comma, kCtrl), "OpenSettings");
  EXPECT_EQ(press(Qt::Key_BracketRight, kCtrlShift), "NextThread");  // ctrl-shift-] as one layout reports it
  EXPECT_EQ(press(Qt::Key_BraceRight, kCtrlShift), "NextThread");    // and as another does
  EXPECT_EQ(press(Qt::Key_C, kCtrlShift), "CopyThreadReference");
  // With nothing to undo in the workspace, ctrl-z reaches the field's own undo.
  for (char c : std::string("draft")) QTest::keyClick(fx_.window(), c);
  auto* composer = fx_.find("composer");
  ASSERT_EQ(composer->property("text").toString(), "draft");
  EXPECT_EQ(press(Qt::Key_Z, kCtrl), "UndoThreadAction");
  EXPECT_EQ(composer->property("text").toString(), "");
}

TEST_F(BoundWindow, InTheSettingsAndOutsideAHandlersView) {
  ASSERT_TRUE(fx_.focus("settings-search"));
  EXPECT_EQ(press(Qt::Key_Escape), "CloseSettings");
  EXPECT_EQ(press(Qt::Key_F, kCtrl), "");  // FindInThread belongs to a chat view
  ASSERT_TRUE(fx_.focus("composer"));
  seen_.clear();
  EXPECT_FALSE(toolkit::dispatch_action(fx_.window(), actions::TerminalCopy()));
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(toolkit::dispatch_action(fx_.window(), actions::FindInThread()));
}

}  // namespace
}  // namespace qc
