#pragma once
// A device's accessibility tree as the hub gives it, reduced to a flat list of boxes in screen
// fractions: an iOS Simulator's nested nodes (walked with a stack of its own, so a tree of any
// depth fits) or an Android Emulator's flat node list. At most 500 boxes, in walk order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "device/host/device_host.h"
#include "device/mod/device_detail.h"
#include "device/mod/device_records.h"
#include "json/value_fwd.h"

namespace qc::device {

inline constexpr std::size_t kMaxAxElements = 500;

std::vector<AxElement> collect_ios_ax_elements(const json::Value& reply);
std::vector<AxElement> collect_android_ax_elements(const json::Value& reply);

// The reply's text read as one JSON value (any depth) and reduced for the platform.
Result<std::vector<AxElement>> reduce_ax_reply(Platform platform, std::string_view text);

// The hub's accessibility address of a device.
std::string accessibility_url(std::string_view hub_base, Platform platform, std::string_view device_id);

inline constexpr const char* kAxHubNotRunning = "The device hub is not running.";

// One request to this machine's running hub; a device it does not list counts as Android.
// Blocking.
Result<std::vector<AxElement>> read_accessibility_tree(DeviceHost& host, const std::string& device_id);

}  // namespace qc::device
