#include "terminal/keystroke.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace qc::terminal {
namespace {

struct Mods {
  bool ctrl = false, alt = false, shift = false;
};

Keystroke key(std::string name, Mods m = {}, std::optional<std::string> key_char = std::nullopt) {
  Keystroke k;
  k.key = std::move(name);
  k.key_char = std::move(key_char);
  k.control = m.ctrl;
  k.alt = m.alt;
  k.shift = m.shift;
  return k;
}

std::string show(const std::optional<std::string>& bytes) {
  if (!bytes) return "(nothing)";
  std::string out;
  for (unsigned char c : *bytes) {
    char buf[8];
    if (c < 0x20 || c >= 0x7f) std::snprintf(buf, sizeof buf, "\\x%02x", c);
    else std::snprintf(buf, sizeof buf, "%c", c);
    out += buf;
  }
  return out;
}

TEST(EncodeKeystroke, FollowsTheKeyRows) {
  const Mods none, ctrl{true}, alt{false, true}, shift{false, false, true};
  const Mods ctrl_shift{true, false, true}, ctrl_alt{true, true}, alt_shift{false, true, true};
  struct Row {
    Keystroke k;
    bool app;
    std::optional<std::string> want;
  };
  const Row rows[] = {
      {key("c", ctrl), false, "\x03"},
      {key("C", ctrl_shift), false, "\x03"},
      {key("c", ctrl_alt), false, "\x1b\x03"},
      {key("d", ctrl), false, "\x04"},  // EOF reaches the program
      {key("w", ctrl), false, "\x17"},  // and so does delete-word
      {key("space", ctrl), false, std::string(1, '\0')},
      {key("@", ctrl), false, std::string(1, '\0')},
      {key("2", ctrl), false, std::string(1, '\0')},
      {key("[", ctrl), false, "\x1b"},
      {key("3", ctrl), false, "\x1b"},
      {key("\\", ctrl), false, "\x1c"},
      {key("4", ctrl), false, "\x1c"},
      {key("]", ctrl), false, "\x1d"},
      {key("5", ctrl), false, "\x1d"},
      {key("^", ctrl), false, "\x1e"},
      {key("6", ctrl), false, "\x1e"},
      {key("_", ctrl), false, "\x1f"},
      {key("-", ctrl), false, "\x1f"},
      {key("/", ctrl), false, "\x1f"},
      {key("7", ctrl), false, "\x1f"},
      {key("?", ctrl), false, "\x7f"},
      {key("8", ctrl), false, "\x7f"},
      {key(",", ctrl), false, std::nullopt},
      {key("up", none), false, "\x1b[A"},
      {key("up", none), true, "\x1bOA"},
      {key("up", ctrl), false, "\x1b[1;5A"},
      {key("up", ctrl), true, "\x1b[1;5A"},
      {key("left", shift), false, "\x1b[1;2D"},
      {key("f1", none), false, "\x1bOP"},
      {key("f1", shift), false, "\x1b[1;2P"},
      {key("f5", none), false, "\x1b[15~"},
      {key("f5", ctrl), false, "\x1b[15;5~"},
      {key("f13", none), false, std::nullopt},
      {key("f0", none), false, std::nullopt},
      {key("f300", none), false, std::nullopt},
      {key("foo", none), false, std::nullopt},
      {key("tab", shift), false, "\x1b[Z"},
      {key("tab", alt_shift), false, "\x1b[Z"},
      {key("tab", alt), false, "\x1b\t"},
      {key("tab", none), false, "\t"},
      {key("enter", none), false, "\r"},
      {key("enter", alt), false, "\x1b\r"},
      {key("escape", none), false, "\x1b"},
      {key("escape", alt), false, "\x1b\x1b"},
      {key("backspace", none), false, "\x7f"},
      {key("backspace", ctrl), false, "\x08"},
      {key("backspace", alt), false, "\x1b\x7f"},
      {key("a", alt, "\xc3\xa5"), false, "\x1b\xc3\xa5"},  // the layout's character
      {key("a", alt_shift), false, "\x1b" "A"},
      {key("\xc3\xa9", alt_shift), false, "\x1b\xc3\x89"},  // upper-casing may lengthen
      {key("a", none), false, std::nullopt},
      {key("a", shift), false, std::nullopt},
      {key("space", none), false, std::nullopt},
  };
  for (const auto& row : rows)
    EXPECT_EQ(show(encode_keystroke(row.k, row.app)), show(row.want)) << row.k.key << " app=" << row.app;

  Keystroke super = key("c", ctrl);
  super.platform = true;
  EXPECT_EQ(encode_keystroke(super, false), std::nullopt);
  Keystroke fn = key("up");
  fn.function = true;
  EXPECT_EQ(encode_keystroke(fn, false), std::nullopt);
}

TEST(EncodeKeystroke, EveryLetterWithCtrlIsItsControlByte) {
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(encode_keystroke(key(std::string(1, c), {true}), false), std::string(1, static_cast<char>(c - 0x60)));
    EXPECT_EQ(encode_keystroke(key(std::string(1, static_cast<char>(c - 32)), {true, false, true}), false),
              std::string(1, static_cast<char>(c - 0x60)));
  }
}

// The capabilities of the real terminfo entry programs read, "\E" and "^X" decoded.
std::map<std::string, std::string> terminfo_caps() {
  std::map<std::string, std::string> caps;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("infocmp -1 -x xterm-256color 2>/dev/null", "r"), pclose);
  if (!pipe) return caps;
  char line[512];
  while (fgets(line, sizeof line, pipe.get())) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == ',')) s.pop_back();
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    s = s.substr(start);
    const auto eq = s.find('=');
    if (eq == std::string::npos) continue;
    std::string value;
    const std::string raw = s.substr(eq + 1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'E') {
        value += '\x1b';
        ++i;
      } else if (raw[i] == '^' && i + 1 < raw.size()) {
        value += static_cast<char>(raw[i + 1] & 0x1f);
        ++i;
      } else {
        value += raw[i];
      }
    }
    caps[s.substr(0, eq)] = value;
  }
  return caps;
}

TEST(EncodeKeystroke, MatchesTheXterm256colorTerminfoEntry) {
  const auto caps = terminfo_caps();
  ASSERT_GT(caps.size(), 100u) << "infocmp did not run";
  struct Named {
    const char* cap;
    const char* key;
    Mods mods;
    bool app;
  };
  std::vector<Named> named = {
      {"kcuu1", "up", {}, true},      {"kcud1", "down", {}, true},   {"kcuf1", "right", {}, true},
      {"kcub1", "left", {}, true},    {"khome", "home", {}, true},   {"kend", "end", {}, true},
      {"kLFT", "left", {false, false, true}, false},                 {"kRIT", "right", {false, false, true}, false},
      {"kdch1", "delete", {}, false}, {"kich1", "insert", {}, false}, {"kpp", "pageup", {}, false},
      {"knp", "pagedown", {}, false}, {"kcbt", "tab", {false, false, true}, false},
  };
  int checked = 0;
  for (const auto& n : named) {
    ASSERT_TRUE(caps.count(n.cap)) << n.cap;
    EXPECT_EQ(show(encode_keystroke(key(n.key, n.mods), n.app)), show(caps.at(n.cap))) << n.cap;
    ++checked;
  }
  // kf13..kf63 are F1..F12 with shift, ctrl, ctrl+shift, alt and alt+shift, in that order.
  const Mods groups[] = {{}, {false, false, true}, {true, false, false}, {true, false, true}, {false, true, false},
                         {false, true, true}};
  for (int n = 1; n <= 63; ++n) {
    const std::string cap = "kf" + std::to_string(n);
    ASSERT_TRUE(caps.count(cap)) << cap;
    const Mods m = groups[(n - 1) / 12];
    const std::string name = "f" + std::to_string((n - 1) % 12 + 1);
    for (bool app : {false, true}) EXPECT_EQ(show(encode_keystroke(key(name, m), app)), show(caps.at(cap))) << cap;
    ++checked;
  }
  // The extended names carry the modifier parameter: kUP3 is alt+up, kDC5 ctrl+delete, …
  const std::pair<const char*, const char*> modified[] = {{"kUP", "up"},       {"kDN", "down"},   {"kLFT", "left"},
                                                          {"kRIT", "right"},   {"kHOM", "home"},  {"kEND", "end"},
                                                          {"kDC", "delete"},   {"kIC", "insert"}, {"kPRV", "pageup"},
                                                          {"kNXT", "pagedown"}};
  for (const auto& [prefix, name] : modified) {
    for (int m = 2; m <= 8; ++m) {
      const std::string cap = std::string(prefix) + (m == 2 ? "" : std::to_string(m));
      if (!caps.count(cap)) continue;
      const int bits = m - 1;
      const Mods mods{(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
      for (bool app : {false, true}) EXPECT_EQ(show(encode_keystroke(key(name, mods), app)), show(caps.at(cap))) << cap;
      ++checked;
    }
  }
  EXPECT_GE(checked, 13 + 63 + 60);
}

TEST(EncodeKeystroke, EveryNamedKeyWithEveryModifier) {
  // m = 1 + shift + 2 alt + 4 ctrl, the same for each family of keys.
  for (int bits = 0; bits < 8; ++bits) {
    const Mods mods{(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
    const int m = bits + 1;
    const std::string param = m == 1 ? "" : ";" + std::to_string(m);
    for (auto [name, final_char] : {std::pair{"up", 'A'}, {"down", 'B'}, {"right", 'C'}, {"left", 'D'},
                                    {"home", 'H'}, {"end", 'F'}}) {
      const std::string want = m == 1 ? std::string("\x1b[") + final_char : "\x1b[1" + param + final_char;
      EXPECT_EQ(show(encode_keystroke(key(name, mods), false)), show(want)) << name << " m=" << m;
    }
    for (auto [name, code] : {std::pair{"insert", 2}, {"delete", 3}, {"pageup", 5}, {"pagedown", 6}, {"f12", 24}})
      EXPECT_EQ(show(encode_keystroke(key(name, mods), false)), show("\x1b[" + std::to_string(code) + param + "~"))
          << name << " m=" << m;
    const std::string f2 = m == 1 ? std::string("\x1bOQ") : "\x1b[1" + param + "Q";
    EXPECT_EQ(show(encode_keystroke(key("f2", mods), false)), show(f2)) << "f2 m=" << m;
  }
}

}  // namespace
}  // namespace qc::terminal
