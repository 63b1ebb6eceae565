#pragma once
// The user's pointer, wheel and key input as the daemon takes it: "input_mouse" and
// "input_keyboard" messages in compact JSON, pointer positions mapped through the letterboxed
// picture into page coordinates, key names into DOM key values, codes and virtual-key codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::browser {

enum class MouseEventType : std::uint8_t { Moved, Pressed, Released, Wheel };
enum class MouseButtonName : std::uint8_t { None, Left, Middle, Right };
enum class KeyEventType : std::uint8_t { KeyDown, RawKeyDown, KeyUp, Char };

// Modifier bits of both messages.
inline constexpr std::uint8_t kAlt = 1, kControl = 2, kSuper = 4, kShift = 8;

struct MouseInput {
  MouseEventType event_type = MouseEventType::Moved;
  double x = 0, y = 0;
  MouseButtonName button = MouseButtonName::None;
  std::uint32_t click_count = 0;
  double delta_x = 0, delta_y = 0;
  std::uint8_t modifiers = 0;
};

struct KeyInput {
  KeyEventType event_type = KeyEventType::KeyDown;
  std::optional<std::string> key;
  std::optional<std::string> code;
  std::optional<std::string> text;
  std::uint32_t windows_virtual_key_code = 0;
  std::uint8_t modifiers = 0;
  friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

std::string write_input(const MouseInput& m);
std::string write_input(const KeyInput& k);

// The message for a key press or release: `name` is the lower-case key name ("a", "enter",
// "up", "f5"), `typed` the text it types, if any.
KeyInput browser_key_event(std::string_view name, const std::optional<std::string>& typed, std::uint8_t modifiers,
                           bool down);
// One "char" message per character of pasted text; a carriage return is dropped and a line feed
// sent as one.
std::vector<KeyInput> browser_paste_events(std::string_view text);

// The picture's place: the frame's pixel size and page size, and the viewport's bounds in window
// coordinates.
struct PointerGeometry {
  float image_width = 0, image_height = 0;
  float device_width = 0, device_height = 0;
  float origin_x = 0, origin_y = 0, width = 0, height = 0;
};
struct PagePoint {
  double x = 0, y = 0;
  float shown_width = 0;  // the picture's width on screen, for the wheel's scale
};
// The page point under a window position; none on the letterbox bars or for degenerate sizes.
std::optional<PagePoint> map_pointer(const PointerGeometry& g, float x, float y);
// A wheel turn at a window position: the delta in pixels (lines count 40 each) scaled into page
// pixels with the sign reversed; none where the pointer maps to nothing.
std::optional<MouseInput> wheel_input(const PointerGeometry& g, float x, float y, float delta_x, float delta_y,
                                      bool in_lines, std::uint8_t modifiers);

}  // namespace qc::browser
