#pragma once
// The device hub's replies and its one JSON action request (blocking, a fresh client each).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "device/mod/device_records.h"
#include "json/value_fwd.h"

namespace qc::device {

struct HubDevice {
  std::string id;
  std::string name;
  std::string version;
  Platform platform = Platform::Ios;
  bool booted = false;
  bool physical = false;
  bool operator==(const HubDevice&) const = default;
};

struct HubError {
  std::string message;
  bool operator==(const HubError&) const = default;
};

struct HubDeviceList {
  std::vector<HubDevice> simulators;
  std::vector<HubDevice> emulators;
  std::vector<HubError> errors;
  bool operator==(const HubDeviceList&) const = default;
};

struct HubActionResult {
  bool ok = false;
  std::optional<std::string> error;
  std::optional<std::string> serial;
  std::optional<std::string> id;
  bool operator==(const HubActionResult&) const = default;
};

// One JSON value (only white space after it); keys given twice or missing fail.
Result<HubDeviceList> read_hub_device_list(std::string_view text);
Result<HubActionResult> read_hub_action_result(std::string_view text);

json::Error read_value(const json::Value& value, HubDevice& out);
json::Error read_value(const json::Value& value, HubError& out);

// GET or POST to the hub: the body of a reply below 400, at most 10 MiB, or the client's text
// ("<url>: status code <n>" for a refused one).
// `max_bytes`: a larger body fails (a screenshot may be larger than a reply).
Result<std::string> hub_request(const std::string& method, const std::string& url, std::optional<std::string> body,
                                std::chrono::seconds limit, std::size_t max_bytes = 10u << 20);

// POSTs `body` (compact, keys in the caller's order) and reads a `HubActionResult`.
Result<HubActionResult> post_hub_json(const std::string& url, const json::Value& body, std::chrono::seconds limit);

}  // namespace qc::device
