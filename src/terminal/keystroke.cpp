#include "terminal/keystroke.h"

#include <QtCore/QString>

#include <charconv>
#include <cstdint>
#include <string_view>

namespace qc::terminal {

namespace {

constexpr char kEsc = '\x1b';

std::string csi_modified(int m, char final_char) { return std::string("\x1b[1;") + std::to_string(m) + final_char; }

std::optional<char> cursor_final(std::string_view key) {
  if (key == "up") return 'A';
  if (key == "down") return 'B';
  if (key == "right") return 'C';
  if (key == "left") return 'D';
  if (key == "home") return 'H';
  if (key == "end") return 'F';
  return std::nullopt;
}

// Tilde codes of the editing keys and F5..F12; F1..F4 are SS3 keys (0 here).
std::optional<int> tilde_code(std::string_view key) {
  if (key == "insert") return 2;
  if (key == "delete") return 3;
  if (key == "pageup") return 5;
  if (key == "pagedown") return 6;
  return std::nullopt;
}

constexpr int kFunctionTilde[13] = {0, 0, 0, 0, 0, 15, 17, 18, 19, 20, 21, 23, 24};

// "f" and a decimal read as an unsigned 8-bit number; none for other names.
std::optional<int> function_number(std::string_view key) {
  if (key.size() < 2 || key[0] != 'f') return std::nullopt;
  std::uint8_t n = 0;
  auto [ptr, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
  if (ec != std::errc() || ptr != key.data() + key.size()) return 0;  // an "f…" name that is no key
  return n;
}

std::optional<char> control_byte(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x60);
  switch (c) {
    case ' ': case '@': case '2': return '\x00';
    case '[': case '3': return '\x1b';
    case '\\': case '4': return '\x1c';
    case ']': case '5': return '\x1d';
    case '^': case '6': return '\x1e';
    case '_': case '-': case '/': case '7': return '\x1f';
    case '?': case '8': return '\x7f';
    default: return std::nullopt;
  }
}

// Exactly one character (one code point) of UTF-8.
bool single_character(std::string_view s) {
  if (s.empty()) return false;
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  return len == s.size();
}

}  // namespace

std::optional<std::string> encode_keystroke(const Keystroke& k, bool app_cursor) {
  if (k.platform || k.function) return std::nullopt;
  const int m = 1 + (k.shift ? 1 : 0) + (k.alt ? 2 : 0) + (k.control ? 4 : 0);
  const std::string_view key = k.key;
  const std::string esc_prefix = k.alt ? std::string(1, kEsc) : std::string();

  if (auto x = cursor_final(key)) {
    if (m > 1) return csi_modified(m, *x);
    return std::string(1, kEsc) + (app_cursor ? 'O' : '[') + *x;
  }
  if (auto n = function_number(key)) {
    if (*n < 1 || *n > 12) return std::nullopt;
    if (*n <= 4) {
      const char x = static_cast<char>('P' + (*n - 1));
      if (m > 1) return csi_modified(m, x);
      return std::string("\x1bO") + x;
    }
    const std::string code = std::to_string(kFunctionTilde[*n]);
    return m == 1 ? "\x1b[" + code + "~" : "\x1b[" + code + ";" + std::to_string(m) + "~";
  }
  if (auto n = tilde_code(key)) {
    const std::string code = std::to_string(*n);
    return m == 1 ? "\x1b[" + code + "~" : "\x1b[" + code + ";" + std::to_string(m) + "~";
  }
  if (key == "tab") return k.shift ? std::string("\x1b[Z") : esc_prefix + '\t';
  if (key == "enter") return esc_prefix + '\r';
  if (key == "escape") return esc_prefix + kEsc;
  if (key == "backspace") return esc_prefix + (k.control ? '\x08' : '\x7f');

  const std::string c = key == "space" ? std::string(" ") : std::string(key);
  if (!single_character(c)) return std::nullopt;
  if (k.control) {
    if (c.size() != 1) return std::nullopt;
    auto byte = control_byte(c[0]);
    if (!byte) return std::nullopt;
    return esc_prefix + *byte;
  }
  if (k.alt) {
    if (k.key_char && !k.key_char->empty()) return esc_prefix + *k.key_char;
    if (!k.shift) return esc_prefix + c;
    return esc_prefix + QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size())).toUpper().toStdString();
  }
  return std::nullopt;
}

}  // namespace qc::terminal
