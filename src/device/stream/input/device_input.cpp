#include "device/stream/input/device_input.h"

#include <array>
#include <utility>

#include "json/json.h"

namespace qc::device {
namespace {

constexpr std::string_view kPhaseNames[] = {"begin", "move", "end"};

// Kind bytes of the simulator helper's input messages.
constexpr char kTouchKind = 3;
constexpr char kButtonKind = 4;
constexpr char kKeyKind = 6;
constexpr char kOrientationKind = 7;

std::string kind_message(char kind, const json::Value& body) {
  std::string out(1, kind);
  json::append_compact(out, body);
  return out;
}

// The 32-bit value widened as it is, not shortened to its own text: 0.1f goes out as
// 0.10000000149011612, as the peers expect; a value that is not finite is written as null.
json::Value coordinate(float value) { return static_cast<double>(value); }

// The code points of UTF-8 text; a byte that starts no valid sequence counts as one character
// of its own (it has no usage either way).
std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

constexpr std::string_view kUnshifted = "-=[]\\;'`,./";
constexpr std::string_view kShifted = "_+{}|:\"~<>?";
constexpr std::array<std::uint32_t, 11> kPunctuationUsages = {45, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56};
constexpr std::string_view kShiftedDigits = "!@#$%^&*()";

std::optional<std::uint32_t> named_hid_usage(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint32_t> names[] = {
      {"enter", 40}, {"escape", 41}, {"backspace", 42}, {"tab", 43}, {"space", 44},
      {"delete", 76}, {"right", 79}, {"left", 80},      {"down", 81}, {"up", 82}};
  for (const auto& [n, usage] : names)
    if (n == name) return usage;
  return std::nullopt;
}

std::optional<int> android_key_code(std::string_view name) {
  static constexpr std::pair<std::string_view, int> names[] = {
      {"up", 19},   {"down", 20},   {"left", 21},       {"right", 22},    {"home", 122},    {"end", 123},
      {"tab", 61},  {"enter", 66},  {"backspace", 67},  {"delete", 112},  {"pageup", 92},   {"pagedown", 93}};
  for (const auto& [n, code] : names)
    if (n == name) return code;
  return std::nullopt;
}

// The one character of `text`, if it is exactly one.
std::optional<char32_t> single_character(std::string_view text) {
  const auto points = code_points(text);
  if (points.size() != 1) return std::nullopt;
  return points.front();
}

std::vector<std::string> simulator_key(const DeviceInput::Key& key) {
  if (key.text && !key.ignore_text)
    if (auto c = single_character(*key.text))
      if (auto usage = hid_usage_for_char(*c)) return key_press_messages(usage->usage, usage->shift);
  if (auto usage = named_hid_usage(key.key)) return key_press_messages(*usage, key.shift);
  if (auto c = single_character(key.key))
    if (auto usage = hid_usage_for_char(*c)) return key_press_messages(usage->usage, key.shift || usage->shift);
  return {};
}

std::string_view orientation_wire(Orientation o) {
  static constexpr std::string_view names[] = {"portrait", "landscape_left", "portrait_upside_down",
                                               "landscape_right"};
  return names[static_cast<std::size_t>(o)];
}

std::string json_text(const json::Value& value) { return json::write_compact(value); }

}  // namespace

std::string_view wire_name(TouchPhase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

std::optional<HidUsage> hid_usage_for_char(char32_t c) {
  if (c >= U'a' && c <= U'z') return HidUsage{4 + static_cast<std::uint32_t>(c - U'a'), false};
  if (c >= U'A' && c <= U'Z') return HidUsage{4 + static_cast<std::uint32_t>(c - U'A'), true};
  if (c >= U'1' && c <= U'9') return HidUsage{30 + static_cast<std::uint32_t>(c - U'1'), false};
  if (c == U'0') return HidUsage{39, false};
  if (c == U'\n') return HidUsage{40, false};
  if (c == U'\t') return HidUsage{43, false};
  if (c == U' ') return HidUsage{44, false};
  if (c >= 0x80) return std::nullopt;
  const char ascii = static_cast<char>(c);
  if (auto at = kUnshifted.find(ascii); at != std::string_view::npos) return HidUsage{kPunctuationUsages[at], false};
  if (auto at = kShifted.find(ascii); at != std::string_view::npos) return HidUsage{kPunctuationUsages[at], true};
  if (auto at = kShiftedDigits.find(ascii); at != std::string_view::npos)
    return HidUsage{30 + static_cast<std::uint32_t>(at), true};
  return std::nullopt;
}

std::string key_event_message(std::string_view type, std::uint32_t usage) {
  json::Value body = json::Value::object();
  body["type"] = type;
  body["usage"] = usage;
  return kind_message(kKeyKind, body);
}

std::vector<std::string> key_press_messages(std::uint32_t usage, bool shift) {
  std::vector<std::string> out;
  if (shift) out.push_back(key_event_message("down", kLeftShiftUsage));
  out.push_back(key_event_message("down", usage));
  out.push_back(key_event_message("up", usage));
  if (shift) out.push_back(key_event_message("up", kLeftShiftUsage));
  return out;
}

std::vector<std::string> text_key_messages(std::string_view text) {
  std::vector<std::string> out;
  for (char32_t c : code_points(text))
    if (auto usage = hid_usage_for_char(c))
      for (auto& m : key_press_messages(usage->usage, usage->shift)) out.push_back(std::move(m));
  return out;
}

std::vector<std::string> simulator_messages(const DeviceInput& input, const std::optional<ScreenGeometry>& screen) {
  if (const auto* touch = std::get_if<DeviceInput::Touch>(&input.value)) {
    float x = touch->x;
    float y = touch->y;
    // Undo the rotation the shown frames were given.
    if (screen && screen->height >= screen->width) {
      switch (screen->orientation) {
        case Orientation::Portrait: break;
        case Orientation::LandscapeLeft: std::tie(x, y) = std::pair(touch->y, 1 - touch->x); break;
        case Orientation::PortraitUpsideDown: std::tie(x, y) = std::pair(1 - touch->x, 1 - touch->y); break;
        case Orientation::LandscapeRight: std::tie(x, y) = std::pair(1 - touch->y, touch->x); break;
      }
    }
    json::Value body = json::Value::object();
    body["type"] = wire_name(touch->phase);
    body["x"] = coordinate(x);
    body["y"] = coordinate(y);
    return {kind_message(kTouchKind, body)};
  }
  if (const auto* button = std::get_if<DeviceInput::Button>(&input.value)) {
    if (button->button == HardwareButton::Back) return {};  // a simulator has no back button
    json::Value body = json::Value::object();
    body["button"] = button->button == HardwareButton::Home ? "home" : "app_switcher";
    return {kind_message(kButtonKind, body)};
  }
  if (std::holds_alternative<DeviceInput::Rotate>(input.value)) {
    const Orientation now = screen ? screen->orientation : Orientation::Portrait;
    const auto next = static_cast<Orientation>((static_cast<int>(now) + 1) % 4);
    json::Value body = json::Value::object();
    body["orientation"] = orientation_wire(next);
    return {kind_message(kOrientationKind, body)};
  }
  if (const auto* text = std::get_if<DeviceInput::Text>(&input.value)) return text_key_messages(text->text);
  return simulator_key(std::get<DeviceInput::Key>(input.value));
}

std::vector<std::string> emulator_messages(const DeviceInput& input) {
  json::Value body = json::Value::object();
  if (const auto* touch = std::get_if<DeviceInput::Touch>(&input.value)) {
    static constexpr std::string_view actions[] = {"down", "move", "up"};
    body["type"] = "touch";
    body["action"] = actions[static_cast<std::size_t>(touch->phase)];
    body["x"] = coordinate(touch->x);
    body["y"] = coordinate(touch->y);
    return {json_text(body)};
  }
  if (const auto* key = std::get_if<DeviceInput::Key>(&input.value)) {
    if (auto code = android_key_code(key->key)) {
      body["type"] = "key";
      body["keycode"] = *code;
      return {json_text(body)};
    }
    if (key->key == "escape") {
      body["type"] = "back";
      return {json_text(body)};
    }
    if (key->text && !key->text->empty() && !key->ignore_text) {
      body["type"] = "text";
      body["text"] = *key->text;
      return {json_text(body)};
    }
    return {};
  }
  if (const auto* text = std::get_if<DeviceInput::Text>(&input.value)) {
    body["type"] = "text";
    body["text"] = text->text;
    return {json_text(body)};
  }
  if (const auto* button = std::get_if<DeviceInput::Button>(&input.value)) {
    static constexpr std::string_view types[] = {"home", "back", "recents"};
    body["type"] = types[static_cast<std::size_t>(button->button)];
    return {json_text(body)};
  }
  return {};  // an emulator turns with its own controls
}

}  // namespace qc::device
