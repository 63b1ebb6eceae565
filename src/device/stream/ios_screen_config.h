#pragma once
// What the simulator helper says of its screen on the input websocket (after the kind byte
// 0x82): its size, its orientation by name, and whether it takes input at all.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "device/mod/device_detail.h"

namespace qc::device {

struct IosScreenConfig {
  float width = 0;
  float height = 0;
  std::string orientation;         // read whatever it says; only the known names are used
  bool input_unavailable = false;  // "inputUnavailable", absent: false
};

// The JSON text's record; "missing field `k`" and "duplicate field `k`" for its three keys.
Result<IosScreenConfig> parse_ios_screen_config(std::string_view text);

// "portrait", "landscape_left", "portrait_upside_down", "landscape_right"; none for any other.
std::optional<Orientation> screen_orientation_from_name(std::string_view name);

}  // namespace qc::device
