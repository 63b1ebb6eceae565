#pragma once
// One change the user asks of a running device from the device view's tools. Written as an object
// with the tag as its one key and the payload as its value; `clear_location` as the bare string.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/result.h"
#include "device/mod/device_detail.h"
#include "json/value_fwd.h"

namespace qc::device {

enum class DeviceToggle : std::uint8_t {
  ReduceMotion,
  IncreaseContrast,
  ReduceTransparency,
  ShowBorders,
  VoiceOver,
  NetworkEnabled,
};
std::string_view wire_name(DeviceToggle value);  // "ReduceMotion", …
json::Error read_value(const json::Value& value, DeviceToggle& out);

namespace action {
struct SetAppearance { bool dark = false; bool operator==(const SetAppearance&) const = default; };
struct SetTextSize { TextSize size = TextSize::Default; bool operator==(const SetTextSize&) const = default; };
struct SetToggle {
  DeviceToggle setting = DeviceToggle::ReduceMotion;
  bool value = false;
  bool operator==(const SetToggle&) const = default;
};
struct SetLiquidGlass { bool tinted = false; bool operator==(const SetLiquidGlass&) const = default; };
struct SetColorFilter { ColorFilter filter = ColorFilter::None; bool operator==(const SetColorFilter&) const = default; };
struct SetOrientation { Orientation orientation = Orientation::Portrait; bool operator==(const SetOrientation&) const = default; };
struct SetLocation {
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees
  bool operator==(const SetLocation&) const = default;
};
struct ClearLocation { bool operator==(const ClearLocation&) const = default; };
struct SetPermission {
  std::string app_id;
  std::string permission;  // "camera", "location", …
  std::string decision;    // "grant", "revoke", "reset"
  bool operator==(const SetPermission&) const = default;
};
struct OpenUrl { std::string url; bool operator==(const OpenUrl&) const = default; };
struct LaunchApp { std::string app_id; bool operator==(const LaunchApp&) const = default; };
struct TerminateApp { std::string app_id; bool operator==(const TerminateApp&) const = default; };
struct SendPush {
  std::string app_id;
  std::string text;
  bool operator==(const SendPush&) const = default;
};
}  // namespace action

// The variants in declaration order; the index is the tag's place in `action_tags`.
using ActionVariant = std::variant<action::SetAppearance, action::SetTextSize, action::SetToggle,
                                   action::SetLiquidGlass, action::SetColorFilter, action::SetOrientation,
                                   action::SetLocation, action::ClearLocation, action::SetPermission,
                                   action::OpenUrl, action::LaunchApp, action::TerminateApp, action::SendPush>;

struct Action {
  ActionVariant value;

  bool operator==(const Action&) const = default;
  std::string_view tag() const;  // "set_appearance", …
  json::Value serialize_value() const;
  void serialize(std::string& out) const;  // appends the compact JSON
  static Result<Action> deserialize(const json::Value& value);
};

json::Error read_value(const json::Value& value, Action& out);

}  // namespace qc::device
