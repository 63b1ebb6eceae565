#pragma once
// What a device view queues for its stream thread, and how each command becomes the messages of
// the simulator helper's input websocket (a kind byte and compact JSON) or of the emulator bridge
// (compact JSON text).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/mod/device_detail.h"
#include "device/mod/screen_geometry.h"

namespace qc::device {

enum class TouchPhase : std::uint8_t { Begin, Move, End };
enum class HardwareButton : std::uint8_t { Home, Back, Recents };

std::string_view wire_name(TouchPhase phase);  // "begin", "move", "end"

struct DeviceInput {
  struct Touch {
    float x = 0;  // 0 at the left of the shown image, 1 at its right
    float y = 0;  // 0 at the top, 1 at the bottom
    TouchPhase phase = TouchPhase::Begin;
    bool operator==(const Touch&) const = default;
  };
  struct Key {
    std::string key;                  // the view's key name ("enter") or the character itself
    std::optional<std::string> text;  // what the key would type
    bool shift = false;
    bool ignore_text = false;  // `text` is not used
    bool operator==(const Key&) const = default;
  };
  struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
  };
  struct Button {
    HardwareButton button = HardwareButton::Home;
    bool operator==(const Button&) const = default;
  };
  struct Rotate {
    bool operator==(const Rotate&) const = default;
  };

  std::variant<Touch, Key, Text, Button, Rotate> value;
  bool operator==(const DeviceInput&) const = default;
};

// Simulators: USB HID keyboard usages.
struct HidUsage {
  std::uint32_t usage = 0;
  bool shift = false;
  bool operator==(const HidUsage&) const = default;
};
inline constexpr std::uint32_t kLeftShiftUsage = 225;

std::optional<HidUsage> hid_usage_for_char(char32_t character);
// Kind 6 {"type":"down"|"up","usage":n}.
std::string key_event_message(std::string_view type, std::uint32_t usage);
// Down and up, wrapped in Left Shift's down and up when `shift`.
std::vector<std::string> key_press_messages(std::uint32_t usage, bool shift);
// The presses of every character that has a usage, in order; the others are skipped.
std::vector<std::string> text_key_messages(std::string_view text);
// The messages of one command, given the screen the simulator last reported.
std::vector<std::string> simulator_messages(const DeviceInput& input, const std::optional<ScreenGeometry>& screen);

// Emulators: one JSON text message each (none for a rotation or an unknown key without text).
std::vector<std::string> emulator_messages(const DeviceInput& input);

}  // namespace qc::device
