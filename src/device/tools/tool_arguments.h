#pragma once
// The members the device tools read from an agent's arguments: texts count only when they are
// strings that are not blank (trimmed of Unicode white space), flags only when they are booleans.

#include <optional>
#include <string>
#include <string_view>

#include "device/mod/device_records.h"
#include "json/value_fwd.h"

namespace qc::device {

std::optional<std::string> string_arg(const json::Value& arguments, std::string_view key);
// "ios" or "android" exactly, after the trim; anything else is no platform.
std::optional<Platform> platform_arg(const json::Value& arguments);
bool flag_arg(const json::Value& arguments, std::string_view key);

}  // namespace qc::device
