#include <gtest/gtest.h>

#include <algorithm>

#include "actions/actions.h"
#include "actions/key_bindings.h"

namespace qc::actions {
namespace {

TEST(KeyBindings, TheTableParsesWithItsTwoBatchesInOrder) {
  EXPECT_EQ(default_key_bindings().size(), 57u);
  const auto passthrough = terminal_passthrough_bindings();
  EXPECT_EQ(passthrough.size(), 14u);
  for (const auto& b : passthrough) {
    EXPECT_EQ(b.context, "Terminal");
    EXPECT_TRUE(b.action->partial_eq(toolkit::NoAction())) << b.keystroke;
  }
  toolkit::ActionRegistry registry;
  register_actions(registry);
  toolkit::KeyMap map;
  ASSERT_EQ(bind_key_bindings(map), std::nullopt);
  ASSERT_EQ(map.bindings().size(), 71u);
  EXPECT_EQ(map.bindings()[56].keystroke_text, "ctrl-shift-enter");
  EXPECT_EQ(map.bindings()[57].keystroke_text, "ctrl-k");
  // End-of-file and delete-word reach the shell: masked in the terminal, bound to nothing else.
  for (const char* key : {"ctrl-d", "ctrl-w"}) {
    const auto rows = std::count_if(map.bindings().begin(), map.bindings().end(),
                                    [&](const toolkit::KeyBinding& b) { return b.keystroke_text == key; });
    EXPECT_EQ(rows, 1) << key;
    const auto row = std::find_if(map.bindings().begin(), map.bindings().end(),
                                  [&](const toolkit::KeyBinding& b) { return b.keystroke_text == key; });
    ASSERT_NE(row, map.bindings().end()) << key;
    EXPECT_EQ(row->context_text, "Terminal");
    EXPECT_TRUE(row->action->partial_eq(toolkit::NoAction())) << key;
  }
  for (const auto& b : map.bindings()) {
    EXPECT_TRUE(registry.contains(b.action->name())) << b.action->name();
    EXPECT_NE(b.action->name(), "quorline_code::OpenProject");
    EXPECT_NE(b.action->name(), "quorline_code::FocusSearch");
  }
}

// The labels views show for the default table: the first binding of the action in that very
// context, as today's texts read them.
TEST(KeyBindings, LabelsOfTheDefaultTable) {
  toolkit::KeyMap map;
  ASSERT_EQ(bind_key_bindings(map), std::nullopt);
  struct Case {
    toolkit::ActionTypeId action;
    const char* context;
    const char* label;
  };
  const Case cases[] = {
      {ToggleSidebar::static_type_id(), "", "Ctrl+B"},
      {NewThread::static_type_id(), "", "Ctrl+N"},  // before ctrl-shift-o
      {NewThreadLocal::static_type_id(), "", "Ctrl+Shift+N"},
      {NewThreadWithoutProject::static_type_id(), "", "Ctrl+Alt+N"},
      {PreviousThread::static_type_id(), "", "Ctrl+Shift+["},
      {CopyThreadReference::static_type_id(), "", "Ctrl+Shift+C"},
      {SelectTheme::static_type_id(), "", "Ctrl+Alt+A"},
      {CycleAppearance::static_type_id(), "", "Ctrl+Alt+Shift+A"},
      {OpenUsage::static_type_id(), "", "Ctrl+U"},
      {OpenSettings::static_type_id(), "", "Ctrl+,"},
      {ToggleProjectPanel::static_type_id(), "", "Ctrl+Shift+B"},
      {ToggleRightPanel::static_type_id(), "", "Ctrl+Alt+B"},
      {ToggleTerminal::static_type_id(), "", "Ctrl+J"},
      {Quit::static_type_id(), "", "Ctrl+Q"},
      {UndoThreadAction::static_type_id(), "Workspace", "Ctrl+Z"},
      {UndoThreadAction::static_type_id(), "", ""},  // no global row
      {ToggleModelPicker::static_type_id(), "ChatView", "Ctrl+Shift+M"},
      {ComposerStash::static_type_id(), "ChatView", "Ctrl+S"},
      {ComposerEditLastQueued::static_type_id(), "ChatView > Input", "Alt+\u2191"},
      {ComposerTogglePlan::static_type_id(), "ChatView > Input", "Shift+Tab"},
      {ComposerSteerQueued::static_type_id(), "ChatView > Input", "Ctrl+Shift+Enter"},
      {Interrupt::static_type_id(), "ChatView", "Esc"},
      {SelectPrevious::static_type_id(), "CommandPalette > Input", "\u2191"},
      {SelectNext::static_type_id(), "CommandPalette > Input", "\u2193"},
      {PaletteBack::static_type_id(), "CommandPalette > Input", "Backspace"},
      {NewTerminal::static_type_id(), "Terminal", "Ctrl+N"},
      {SplitTerminal::static_type_id(), "Terminal", ""},  // the buttons' tooltips name no key
      {CloseTerminal::static_type_id(), "Terminal", ""},
      {SplitTerminalVertical::static_type_id(), "Terminal", "Ctrl+Shift+D"},
      {TerminalPaste::static_type_id(), "Terminal", "Ctrl+Shift+V"},
      {OpenProject::static_type_id(), "", ""},
      {FocusSearch::static_type_id(), "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(map.shortcut_label(c.action, c.context), c.label) << c.action.name();
}

}  // namespace
}  // namespace qc::actions
