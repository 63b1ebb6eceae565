#pragma once
// Keystroke texts such as "ctrl-shift-[" or "shift-tab", and how a Qt key event maps onto them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/qnamespace.h>

namespace qc::toolkit {

struct Keystroke {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool super = false;
  // Lower-case key name: a printable character ("a", "[", ",", "{") or a named key ("escape", "tab").
  std::string key;

  bool operator==(const Keystroke&) const = default;
  // Canonical text, modifiers in the order ctrl, alt, shift, super: "ctrl-alt-shift-a".
  std::string to_string() const;

  // Modifier names joined with "-" and followed by the key name, all lower case.
  // On failure answers nothing and, when `error` is given, says why.
  static std::optional<Keystroke> parse(std::string_view text, std::string* error = nullptr);
};

// The keystrokes a key event stands for. A shifted symbol arrives from Qt as the symbol with the
// shift modifier (ctrl-shift-[ on a US layout is Key_BraceLeft with Ctrl|Shift), so besides the literal
// form it also stands for the symbol without shift ("ctrl-{") and the base key with shift
// ("ctrl-shift-["). Key_Backtab is "shift-tab". Empty for keys that have no name (modifier keys alone).
std::vector<Keystroke> keystrokes_for_event(int qt_key, Qt::KeyboardModifiers modifiers);

// The name of a key that is no character ("escape", "pageup", "f5"; Key_Enter is "enter" and
// Key_Backtab "tab", as Return and Tab); empty for every other key.
std::string_view named_key(int qt_key);

// How a key name reads on a keycap: "escape" is "Esc", "up" is "↑", "k" is "K", "pageup" is "Pageup".
std::string key_label(std::string_view key);
// The keycaps of a keystroke: "Ctrl", "Alt", "Shift", "Super" as held, then the key's label.
std::vector<std::string> keystroke_parts(const Keystroke& keystroke);
// The keycaps joined with "+", as shortcuts read in labels and tooltips: "Ctrl+Shift+M", "Ctrl+,".
std::string keystroke_label(const Keystroke& keystroke);
// "New thread (Ctrl+N)": the text with the shortcut after it in brackets; the text alone without one.
std::string with_shortcut(std::string_view text, std::string_view shortcut);

}  // namespace qc::toolkit
