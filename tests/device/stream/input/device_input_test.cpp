#include "device/stream/input/device_input.h"

#include <gtest/gtest.h>

#include <limits>

namespace qc::device {
namespace {

using Key = DeviceInput::Key;

// A simulator message as "<kind>:<json>", so a table reads plainly.
std::vector<std::string> shown(const std::vector<std::string>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(std::to_string(static_cast<int>(m.at(0))) + ":" + m.substr(1));
  return out;
}

std::string down(int usage) { return "6:{\"type\":\"down\",\"usage\":" + std::to_string(usage) + "}"; }
std::string up(int usage) { return "6:{\"type\":\"up\",\"usage\":" + std::to_string(usage) + "}"; }
std::vector<std::string> press(int usage, bool shift = false) {
  if (shift) return {down(225), down(usage), up(usage), up(225)};
  return {down(usage), up(usage)};
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DeviceInput, CharactersToHidUsages) {
  struct Case {
    char32_t c;
    std::optional<HidUsage> usage;
  };
  const Case cases[] = {
      {U'a', HidUsage{4, false}},  {U'z', HidUsage{29, false}}, {U'A', HidUsage{4, true}},   {U'Z', HidUsage{29, true}},
      {U'1', HidUsage{30, false}}, {U'9', HidUsage{38, false}}, {U'0', HidUsage{39, false}}, {U'\n', HidUsage{40, false}},
      {U'\t', HidUsage{43, false}}, {U' ', HidUsage{44, false}}, {U'-', HidUsage{45, false}}, {U'\\', HidUsage{49, false}},
      {U';', HidUsage{51, false}}, {U'/', HidUsage{56, false}}, {U'_', HidUsage{45, true}},  {U'|', HidUsage{49, true}},
      {U':', HidUsage{51, true}},  {U'?', HidUsage{56, true}},  {U'!', HidUsage{30, true}},  {U')', HidUsage{39, true}},
      {U'\r', std::nullopt},       {U'é', std::nullopt},        {U'😀', std::nullopt},       {U'\x7f', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(hid_usage_for_char(c.c), c.usage) << static_cast<std::uint32_t>(c.c);
  for (char32_t c = 0; c < 0x80; ++c)
    if (auto u = hid_usage_for_char(c)) {
      EXPECT_NE(u->usage, 50u) << static_cast<std::uint32_t>(c);
    }
}

TEST(DeviceInput, SimulatorMessages) {
  const ScreenGeometry portrait_shaped{390, 844, Orientation::LandscapeLeft};
  struct Case {
    const char* what;
    DeviceInput input;
    std::optional<ScreenGeometry> screen;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Hi!", {DeviceInput::Text{"Hi!"}}, {}, press(11, true) + press(12) + press(30, true)},
      {"accent and emoji", {DeviceInput::Text{"é😀"}}, {}, {}},
      {"a with text a", {Key{"a", "a", false, false}}, {}, press(4)},
      {"a ignoring text, shift", {Key{"a", "a", true, true}}, {}, press(4, true)},
      {"text wins over shift", {Key{"a", "a", true, false}}, {}, press(4)},
      {"enter with carriage return", {Key{"enter", "\r", false, false}}, {}, press(40)},
      {"named key with shift", {Key{"left", {}, true, false}}, {}, press(80, true)},
      {"f5", {Key{"f5", {}, false, false}}, {}, {}},
      {"home", {Key{"home", {}, false, false}}, {}, {}},
      {"capital key", {Key{"Q", {}, false, false}}, {}, press(20, true)},
      {"Back", {DeviceInput::Button{HardwareButton::Back}}, {}, {}},
      {"Home", {DeviceInput::Button{HardwareButton::Home}}, {}, {"4:{\"button\":\"home\"}"}},
      {"Recents", {DeviceInput::Button{HardwareButton::Recents}}, {}, {"4:{\"button\":\"app_switcher\"}"}},
      {"rotate unknown", {DeviceInput::Rotate{}}, {}, {"7:{\"orientation\":\"landscape_left\"}"}},
      {"rotate from right", {DeviceInput::Rotate{}}, ScreenGeometry{1, 2, Orientation::LandscapeRight},
       {"7:{\"orientation\":\"portrait\"}"}},
      {"rotate from upside down", {DeviceInput::Rotate{}}, ScreenGeometry{1, 2, Orientation::PortraitUpsideDown},
       {"7:{\"orientation\":\"landscape_right\"}"}},
      {"touch 0.1f", {DeviceInput::Touch{0.1f, 1.0f, TouchPhase::Begin}}, {},
       {"3:{\"type\":\"begin\",\"x\":0.10000000149011612,\"y\":1.0}"}},
      {"touch landscape_left", {DeviceInput::Touch{0.25f, 0.75f, TouchPhase::Move}}, portrait_shaped,
       {"3:{\"type\":\"move\",\"x\":0.75,\"y\":0.75}"}},
      {"touch upside down", {DeviceInput::Touch{0.25f, 0.5f, TouchPhase::End}},
       ScreenGeometry{390, 844, Orientation::PortraitUpsideDown}, {"3:{\"type\":\"end\",\"x\":0.75,\"y\":0.5}"}},
      {"touch landscape_right", {DeviceInput::Touch{0.25f, 0.5f, TouchPhase::End}},
       ScreenGeometry{390, 844, Orientation::LandscapeRight}, {"3:{\"type\":\"end\",\"x\":0.5,\"y\":0.25}"}},
      {"touch on a wide screen passes", {DeviceInput::Touch{0.25f, 0.75f, TouchPhase::Move}},
       ScreenGeometry{844, 390, Orientation::LandscapeLeft}, {"3:{\"type\":\"move\",\"x\":0.25,\"y\":0.75}"}},
      {"touch not finite", {DeviceInput::Touch{std::numeric_limits<float>::quiet_NaN(), 0.5f, TouchPhase::Begin}}, {},
       {"3:{\"type\":\"begin\",\"x\":null,\"y\":0.5}"}},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(simulator_messages(c.input, c.screen)), c.expected) << c.what;
}

TEST(DeviceInput, EmulatorMessages) {
  struct Case {
    const char* what;
    DeviceInput input;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"touch", {DeviceInput::Touch{0.1f, 1.0f, TouchPhase::Begin}},
       {R"({"type":"touch","action":"down","x":0.10000000149011612,"y":1.0})"}},
      {"touch end", {DeviceInput::Touch{0.5f, 0.25f, TouchPhase::End}},
       {R"({"type":"touch","action":"up","x":0.5,"y":0.25})"}},
      {"enter", {Key{"enter", "\r", false, false}}, {R"({"type":"key","keycode":66})"}},
      {"pagedown", {Key{"pagedown", {}, false, false}}, {R"({"type":"key","keycode":93})"}},
      {"escape with text", {Key{"escape", "\x1b", false, false}}, {R"({"type":"back"})"}},
      {"Up is text", {Key{"Up", "u", false, false}}, {R"({"type":"text","text":"u"})"}},
      {"text ignored", {Key{"a", "a", false, true}}, {}},
      {"empty text", {Key{"f5", "", false, false}}, {}},
      {"typed text", {DeviceInput::Text{"a&b \"c\""}}, {R"({"type":"text","text":"a&b \"c\""})"}},
      {"home", {DeviceInput::Button{HardwareButton::Home}}, {R"({"type":"home"})"}},
      {"back", {DeviceInput::Button{HardwareButton::Back}}, {R"({"type":"back"})"}},
      {"recents", {DeviceInput::Button{HardwareButton::Recents}}, {R"({"type":"recents"})"}},
      {"rotate", {DeviceInput::Rotate{}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(emulator_messages(c.input), c.expected) << c.what;
}

}  // namespace
}  // namespace qc::device
