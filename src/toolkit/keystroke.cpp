#include "toolkit/keystroke.h"

#include <array>
#include <utility>

namespace qc::toolkit {
namespace {

struct NamedKey {
  std::string_view name;
  int qt_key;
};

constexpr std::array<NamedKey, 29> kNamedKeys{{
    {"escape", Qt::Key_Escape},
    {"enter", Qt::Key_Return},
    {"tab", Qt::Key_Tab},
    {"backspace", Qt::Key_Backspace},
    {"delete", Qt::Key_Delete},
    {"insert", Qt::Key_Insert},
    {"space", Qt::Key_Space},
    {"up", Qt::Key_Up},
    {"down", Qt::Key_Down},
    {"left", Qt::Key_Left},
    {"right", Qt::Key_Right},
    {"home", Qt::Key_Home},
    {"end", Qt::Key_End},
    {"pageup", Qt::Key_PageUp},
    {"pagedown", Qt::Key_PageDown},
    {"f1", Qt::Key_F1},
    {"f2", Qt::Key_F2},
    {"f3", Qt::Key_F3},
    {"f4", Qt::Key_F4},
    {"f5", Qt::Key_F5},
    {"f6", Qt::Key_F6},
    {"f7", Qt::Key_F7},
    {"f8", Qt::Key_F8},
    {"f9", Qt::Key_F9},
    {"f10", Qt::Key_F10},
    {"f11", Qt::Key_F11},
    {"f12", Qt::Key_F12},
    {"enter", Qt::Key_Enter},
    {"tab", Qt::Key_Backtab},
}};

// US layout: each base key and the symbol it gives with shift.
constexpr std::string_view kShiftBase = "`1234567890-=[]\\;',./";
constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";

bool is_named(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (k.name == name) return true;
  return false;
}

std::string key_name(int qt_key) {
  if (const auto named = named_key(qt_key); !named.empty()) return std::string(named);
  if (qt_key > 0x20 && qt_key < 0x7f) {
    char c = static_cast<char>(qt_key);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::string(1, c);
  }
  return {};
}

struct KeyText {
  std::string_view name;
  std::string_view text;
};

constexpr std::array<KeyText, 9> kKeyTexts{{
    {"up", "\u2191"},
    {"down", "\u2193"},
    {"left", "\u2190"},
    {"right", "\u2192"},
    {"enter", "Enter"},
    {"space", "Space"},
    {"tab", "Tab"},
    {"escape", "Esc"},
    {"backspace", "Backspace"},
}};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string Keystroke::to_string() const {
  std::string out;
  if (ctrl) out += "ctrl-";
  if (alt) out += "alt-";
  if (shift) out += "shift-";
  if (super) out += "super-";
  return out + key;
}

std::optional<Keystroke> Keystroke::parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Keystroke> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.empty()) return fail("empty keystroke");
  Keystroke ks;
  std::string_view mods;
  // The minus key itself: "-" or "ctrl--".
  if (text == "-") {
    ks.key = "-";
  } else if (text.size() >= 2 && text.substr(text.size() - 2) == "--") {
    ks.key = "-";
    mods = text.substr(0, text.size() - 1);
  } else {
    const auto dash = text.rfind('-');
    if (dash == std::string_view::npos) {
      ks.key = std::string(text);
    } else {
      ks.key = std::string(text.substr(dash + 1));
      mods = text.substr(0, dash + 1);
    }
  }
  while (!mods.empty()) {
    const auto dash = mods.find('-');
    const std::string_view m = mods.substr(0, dash);
    mods = mods.substr(dash + 1);
    bool* flag = m == "ctrl"    ? &ks.ctrl
                 : m == "alt"   ? &ks.alt
                 : m == "shift" ? &ks.shift
                 : m == "super" ? &ks.super
                                : nullptr;
    if (!flag) return fail("unknown modifier \"" + std::string(m) + "\"");
    if (*flag) return fail("modifier \"" + std::string(m) + "\" given twice");
    *flag = true;
  }
  if (ks.key.empty()) return fail("missing key name");
  if (ks.key.size() == 1) {
    const char c = ks.key[0];
    if (c <= 0x20 || c >= 0x7f) return fail("unknown key \"" + ks.key + "\"");
    if (c >= 'A' && c <= 'Z') return fail("key names are lower case: \"" + ks.key + "\"");
  } else if (!is_named(ks.key)) {
    return fail("unknown key \"" + ks.key + "\"");
  }
  return ks;
}

std::string_view named_key(int qt_key) {
  for (const auto& k : kNamedKeys)
    if (k.qt_key == qt_key) return k.name;
  return {};
}

std::vector<Keystroke> keystrokes_for_event(int qt_key, Qt::KeyboardModifiers modifiers) {
  std::vector<Keystroke> out;
  Keystroke ks;
  ks.key = key_name(qt_key);
  if (ks.key.empty()) return out;
  ks.ctrl = modifiers.testFlag(Qt::ControlModifier);
  ks.alt = modifiers.testFlag(Qt::AltModifier);
  ks.shift = modifiers.testFlag(Qt::ShiftModifier) || qt_key == Qt::Key_Backtab;
  ks.super = modifiers.testFlag(Qt::MetaModifier);
  out.push_back(ks);
  if (ks.key.size() == 1 && ks.shift) {
    const char c = ks.key[0];
    if (const auto i = kShifted.find(c); i != std::string_view::npos) {
      Keystroke unshifted = ks;  // "ctrl-{"
      unshifted.shift = false;
      out.push_back(unshifted);
      Keystroke base = ks;  // "ctrl-shift-["
      base.key = std::string(1, kShiftBase[i]);
      out.push_back(base);
    } else if (const auto j = kShiftBase.find(c); j != std::string_view::npos) {
      // Some platforms report the base key with shift held.
      Keystroke symbol = ks;
      symbol.shift = false;
      symbol.key = std::string(1, kShifted[j]);
      out.push_back(symbol);
    }
  }
  return out;
}

std::string key_label(std::string_view key) {
  for (const auto& k : kKeyTexts)
    if (k.name == key) return std::string(k.text);
  // Key names are ASCII (the parser takes nothing else).
  std::string out(key);
  if (!out.empty()) out[0] = upper(out[0]);
  return out;
}

std::vector<std::string> keystroke_parts(const Keystroke& keystroke) {
  std::vector<std::string> out;
  if (keystroke.ctrl) out.emplace_back("Ctrl");
  if (keystroke.alt) out.emplace_back("Alt");
  if (keystroke.shift) out.emplace_back("Shift");
  if (keystroke.super) out.emplace_back("Super");
  out.push_back(key_label(keystroke.key));
  return out;
}

std::string keystroke_label(const Keystroke& keystroke) {
  std::string out;
  for (const auto& part : keystroke_parts(keystroke)) out += (out.empty() ? "" : "+") + part;
  return out;
}

std::string with_shortcut(std::string_view text, std::string_view shortcut) {
  std::string out(text);
  if (!shortcut.empty()) out.append(" (").append(shortcut).append(")");
  return out;
}

}  // namespace qc::toolkit
