#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/keystroke.h"

namespace qc::toolkit {
namespace {

TEST(Keystroke, ParsesTheTableForms) {
  struct Case {
    const char* text;
    bool ctrl, alt, shift;
    const char* key;
  };
  const Case cases[] = {
      {"ctrl-shift-[", true, false, true, "["},
      {"ctrl-{", true, false, false, "{"},
      {"shift-insert", false, false, true, "insert"},
      {"escape", false, false, false, "escape"},
      {"tab", false, false, false, "tab"},
      {"shift-tab", false, false, true, "tab"},
      {"ctrl-,", true, false, false, ","},
      {"ctrl-alt-shift-a", true, true, true, "a"},
      {"ctrl--", true, false, false, "-"},
      {"-", false, false, false, "-"},
      {"alt-backspace", false, true, false, "backspace"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto ks = Keystroke::parse(c.text, &error);
    ASSERT_TRUE(ks) << c.text << ": " << error;
    EXPECT_EQ(ks->ctrl, c.ctrl) << c.text;
    EXPECT_EQ(ks->alt, c.alt) << c.text;
    EXPECT_EQ(ks->shift, c.shift) << c.text;
    EXPECT_EQ(ks->key, c.key) << c.text;
  }
  EXPECT_EQ(Keystroke::parse("shift-alt-ctrl-a")->to_string(), "ctrl-alt-shift-a");
}

TEST(Keystroke, RejectsMalformedTextWithAReason) {
  for (const char* text : {"", "ctrl-", "hyper-a", "ctrl-ctrl-a", "ctrl-A", "ctrl-foo", "ctrl shift a", "ctrl-é"}) {
    std::string error;
    EXPECT_FALSE(Keystroke::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

bool stands_for(int key, Qt::KeyboardModifiers mods, const char* text) {
  const auto all = keystrokes_for_event(key, mods);
  return std::find(all.begin(), all.end(), *Keystroke::parse(text)) != all.end();
}

TEST(Keystroke, QtKeyEventsMatchTheirKeystrokes) {
  const auto ctrl = Qt::ControlModifier;
  const auto ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  // US layout: ctrl-shift-[ arrives as the brace with shift held; both spellings must match.
  EXPECT_TRUE(stands_for(Qt::Key_BraceLeft, ctrl_shift, "ctrl-shift-["));
  EXPECT_TRUE(stands_for(Qt::Key_BraceLeft, ctrl_shift, "ctrl-{"));
  EXPECT_TRUE(stands_for(Qt::Key_BracketRight, ctrl_shift, "ctrl-}"));
  EXPECT_TRUE(stands_for(Qt::Key_BracketRight, ctrl_shift, "ctrl-shift-]"));
  // A layout that types the brace without shift (AltGr).
  EXPECT_TRUE(stands_for(Qt::Key_BraceLeft, ctrl, "ctrl-{"));
  EXPECT_FALSE(stands_for(Qt::Key_BraceLeft, ctrl, "ctrl-shift-["));
  EXPECT_FALSE(stands_for(Qt::Key_BracketLeft, ctrl, "ctrl-shift-["));
  // Shift-tab is its own key in Qt.
  EXPECT_TRUE(stands_for(Qt::Key_Backtab, Qt::ShiftModifier, "shift-tab"));
  EXPECT_FALSE(stands_for(Qt::Key_Backtab, Qt::ShiftModifier, "tab"));
  EXPECT_TRUE(stands_for(Qt::Key_Tab, Qt::NoModifier, "tab"));
  // Letters arrive upper case; shift must be held exactly as bound.
  EXPECT_TRUE(stands_for(Qt::Key_O, ctrl_shift, "ctrl-shift-o"));
  EXPECT_FALSE(stands_for(Qt::Key_O, ctrl_shift, "ctrl-o"));
  EXPECT_FALSE(stands_for(Qt::Key_O, ctrl, "ctrl-shift-o"));
  EXPECT_TRUE(stands_for(Qt::Key_A, ctrl_shift | Qt::AltModifier, "ctrl-alt-shift-a"));
  EXPECT_TRUE(stands_for(Qt::Key_Comma, ctrl, "ctrl-,"));
  EXPECT_TRUE(stands_for(Qt::Key_Insert, Qt::ShiftModifier, "shift-insert"));
  EXPECT_TRUE(stands_for(Qt::Key_Enter, Qt::KeypadModifier, "enter"));
  EXPECT_TRUE(keystrokes_for_event(Qt::Key_Control, ctrl).empty());
}

TEST(Keystroke, KeycapsAndLabels) {
  const std::pair<const char*, const char*> keys[] = {
      {"up", "\u2191"},           {"down", "\u2193"}, {"left", "\u2190"},   {"right", "\u2192"},
      {"enter", "Enter"},         {"space", "Space"}, {"tab", "Tab"},       {"escape", "Esc"},
      {"backspace", "Backspace"}, {"k", "K"},         {",", ","},           {"[", "["},
      {"pageup", "Pageup"},       {"f5", "F5"},       {"delete", "Delete"}, {"", ""},
  };
  for (const auto& [name, text] : keys) EXPECT_EQ(key_label(name), text) << name;

  const std::pair<const char*, std::vector<std::string>> parts[] = {
      {"ctrl-shift-[", {"Ctrl", "Shift", "["}},
      {"ctrl-,", {"Ctrl", ","}},
      {"escape", {"Esc"}},
      {"shift-insert", {"Shift", "Insert"}},
      {"shift-alt-ctrl-a", {"Ctrl", "Alt", "Shift", "A"}},
      {"super-k", {"Super", "K"}},
  };
  for (const auto& [text, want] : parts) EXPECT_EQ(keystroke_parts(*Keystroke::parse(text)), want) << text;

  EXPECT_EQ(keystroke_label(*Keystroke::parse("ctrl-shift-m")), "Ctrl+Shift+M");
  EXPECT_EQ(keystroke_label(*Keystroke::parse("ctrl-,")), "Ctrl+,");
  EXPECT_EQ(keystroke_label(*Keystroke::parse("ctrl-alt-shift-a")), "Ctrl+Alt+Shift+A");
  EXPECT_EQ(keystroke_label(*Keystroke::parse("ctrl--")), "Ctrl+-");
  EXPECT_EQ(with_shortcut("New thread", "Ctrl+N"), "New thread (Ctrl+N)");
  EXPECT_EQ(with_shortcut("New thread", ""), "New thread");
}

}  // namespace
}  // namespace qc::toolkit
