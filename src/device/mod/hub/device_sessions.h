#pragma once
// One device of this machine looked up by its id, and its screen captured. Each blocks; never on
// the UI thread.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "device/host/device_host.h"
#include "device/mod/device_records.h"

namespace qc::device {

struct LocalDevice {
  HubEndpoint hub;
  DeviceSummary device;
};

// The device as the state lists it; when it does not, the list is read once more.
Result<LocalDevice> find_local_device(DeviceHost& host, const std::string& device_id);

struct Screenshot {
  DeviceSummary device;
  std::string bytes;  // the hub's image as it sent it
};
Result<Screenshot> capture_device_screenshot(DeviceHost& host, const std::string& device_id);

// "/vendor/serve-sim" for iOS, "/vendor/serve-emu" for Android.
std::string_view vendor_prefix(Platform platform);

// Every byte but A-Z, a-z, 0-9 and "-._~" as %XX.
std::string percent_encode_id(std::string_view text);

}  // namespace qc::device
