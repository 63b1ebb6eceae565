#include "browser/input_events.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "json/json.h"
#include "text/utf8.h"

namespace qc::browser {
namespace {

constexpr std::array<std::string_view, 4> kMouseTypes = {"mouseMoved", "mousePressed", "mouseReleased", "mouseWheel"};
constexpr std::array<std::string_view, 4> kButtons = {"none", "left", "middle", "right"};
constexpr std::array<std::string_view, 4> kKeyTypes = {"keyDown", "rawKeyDown", "keyUp", "char"};

void key_value(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\":";
}

struct NamedKey {
  std::string_view name, key, code;
  std::uint32_t vk;
};
constexpr NamedKey kNamed[] = {
    {"up", "ArrowUp", "ArrowUp", 38},       {"down", "ArrowDown", "ArrowDown", 40},
    {"left", "ArrowLeft", "ArrowLeft", 37}, {"right", "ArrowRight", "ArrowRight", 39},
    {"home", "Home", "Home", 36},           {"end", "End", "End", 35},
    {"pageup", "PageUp", "PageUp", 33},     {"pagedown", "PageDown", "PageDown", 34},
    {"tab", "Tab", "Tab", 9},               {"enter", "Enter", "Enter", 13},
    {"space", " ", "Space", 32},            {"escape", "Escape", "Escape", 27},
    {"backspace", "Backspace", "Backspace", 8}, {"delete", "Delete", "Delete", 46},
    {"insert", "Insert", "Insert", 45},
};

// "f1" to "f12" (an optional "+" after the "f"): the number.
std::optional<unsigned> function_key(std::string_view name) {
  if (name.size() < 2 || name[0] != 'f') return std::nullopt;
  std::string_view digits = name.substr(1);
  if (digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  unsigned n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + unsigned(c - '0');
  }
  if (n < 1 || n > 12) return std::nullopt;
  return n;
}

// Typed text that a page may receive: no control characters (C0, DEL and C1).
bool printable(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = text::utf8_sequence_length(text, i);
    if (len == 0) return false;
    char32_t cp = static_cast<unsigned char>(text[i]);
    if (len == 2) cp = char32_t((text[i] & 0x1f) << 6 | (text[i + 1] & 0x3f));
    if (cp < 32 || (cp >= 127 && cp <= 159)) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string write_input(const MouseInput& m) {
  std::string out;
  out.reserve(128);
  out += R"({"type":"input_mouse","eventType":")";
  out += kMouseTypes[std::size_t(m.event_type)];
  out += "\",";
  key_value(out, "x");
  json::append_double(out, m.x);
  out += ',';
  key_value(out, "y");
  json::append_double(out, m.y);
  out += ",\"button\":\"";
  out += kButtons[std::size_t(m.button)];
  out += "\",";
  key_value(out, "clickCount");
  out += std::to_string(m.click_count);
  out += ',';
  key_value(out, "deltaX");
  json::append_double(out, m.delta_x);
  out += ',';
  key_value(out, "deltaY");
  json::append_double(out, m.delta_y);
  out += ',';
  key_value(out, "modifiers");
  out += std::to_string(m.modifiers);
  out += '}';
  return out;
}

std::string write_input(const KeyInput& k) {
  std::string out;
  out.reserve(128);
  out += R"({"type":"input_keyboard","eventType":")";
  out += kKeyTypes[std::size_t(k.event_type)];
  out += '"';
  const auto optional = [&out](std::string_view name, const std::optional<std::string>& v) {
    if (!v) return;
    out += ',';
    key_value(out, name);
    json::append_string(out, *v);
  };
  optional("key", k.key);
  optional("code", k.code);
  optional("text", k.text);
  out += ',';
  key_value(out, "windowsVirtualKeyCode");
  out += std::to_string(k.windows_virtual_key_code);
  out += ',';
  key_value(out, "modifiers");
  out += std::to_string(k.modifiers);
  out += '}';
  return out;
}

KeyInput browser_key_event(std::string_view name, const std::optional<std::string>& typed, std::uint8_t modifiers,
                           bool down) {
  KeyInput k;
  k.modifiers = modifiers;
  const auto typed_or_name = [&] { return typed && !typed->empty() ? *typed : std::string(name); };
  const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const NamedKey& n) { return n.name == name; });
  if (named != std::end(kNamed)) {
    k.key = std::string(named->key);
    k.code = std::string(named->code);
    k.windows_virtual_key_code = named->vk;
  } else if (auto f = function_key(name)) {
    k.key = k.code = "F" + std::to_string(*f);
    k.windows_virtual_key_code = 111 + *f;
  } else if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
    const char upper = name[0] >= 'a' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
    k.key = typed_or_name();
    k.code = std::string("Key") + upper;
    k.windows_virtual_key_code = static_cast<unsigned char>(upper);
  } else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    k.key = typed_or_name();
    k.code = std::string("Digit") + name[0];
    k.windows_virtual_key_code = static_cast<unsigned char>(name[0]);
  } else {
    k.key = typed_or_name();
  }
  if (name == "enter")
    k.text = "\r";
  else if (name == "space")
    k.text = " ";
  else if (typed && printable(*typed))
    k.text = *typed;
  if (modifiers & (kAlt | kControl | kSuper)) k.text.reset();
  if (!down) {
    k.event_type = KeyEventType::KeyUp;
    k.text.reset();
  } else {
    k.event_type = k.text ? KeyEventType::KeyDown : KeyEventType::RawKeyDown;
  }
  return k;
}

std::vector<KeyInput> browser_paste_events(std::string_view text) {
  std::vector<KeyInput> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = text::utf8_sequence_length(text, i);
    if (len == 0) len = 1;  // clipboard text is valid UTF-8; a stray byte goes alone
    const std::string_view ch = text.substr(i, len);
    i += len;
    if (ch == "\r") continue;
    KeyInput k;
    k.event_type = KeyEventType::Char;
    k.text = ch == "\n" ? std::string("\r") : std::string(ch);
    out.push_back(std::move(k));
  }
  return out;
}

std::optional<PagePoint> map_pointer(const PointerGeometry& g, float x, float y) {
  const float iw = g.image_width, ih = g.image_height, ew = g.width, eh = g.height;
  if (!(iw > 0) || !(ih > 0) || !(ew > 0) || !(eh > 0)) return std::nullopt;
  float W, H;
  if (ew / eh > iw / ih) {
    H = eh;
    W = iw * eh / ih;
  } else {
    W = ew;
    H = ih * ew / iw;
  }
  if (!(W > 0) || !(H > 0)) return std::nullopt;
  const float u = ((x - g.origin_x) - (ew - W) / 2) / W;
  const float v = ((y - g.origin_y) - (eh - H) / 2) / H;
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return std::nullopt;
  // fmin ignores a limit that is not a number; fmax turns a product that is not one into 0.
  const auto limit = [](float p, float d) { return std::fmax(std::fmin(p, d - 1), 0.0f); };
  return PagePoint{double(limit(u * g.device_width, g.device_width)), double(limit(v * g.device_height, g.device_height)),
                   W};
}

std::optional<MouseInput> wheel_input(const PointerGeometry& g, float x, float y, float delta_x, float delta_y,
                                      bool in_lines, std::uint8_t modifiers) {
  const auto at = map_pointer(g, x, y);
  if (!at) return std::nullopt;
  if (in_lines) {
    delta_x *= 40;
    delta_y *= 40;
  }
  const float factor = -g.device_width / at->shown_width;
  MouseInput m;
  m.event_type = MouseEventType::Wheel;
  m.x = at->x;
  m.y = at->y;
  m.delta_x = double(delta_x * factor);
  m.delta_y = double(delta_y * factor);
  m.modifiers = modifiers;
  return m;
}

}  // namespace qc::browser
