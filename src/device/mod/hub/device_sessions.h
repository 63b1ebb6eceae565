#pragma once
// The rest of what is asked of this machine's devices: one device looked up, its screen captured,
// a thread's sessions closed (the devices shut down when asked) and device support retried. Each
// blocks; never on the UI thread.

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

// Ends the thread's sessions (only those of `device_id` when given); with `shutdown` each device
// is powered off and its sessions of every thread end. Nothing to close changes nothing.
Result<void> close_device_local(DeviceHost& host, const std::string& thread_id,
                                const std::optional<std::string>& device_id, bool shutdown);

// The device list afresh for whoever shows it; never fails: a failure becomes the host status.
// With no platform to run here the list is emptied and the host is ready; with support off
// nothing is asked.
State refresh_device_support(DeviceHost& host);

// The Retry of device support: the tools and the list again; a failure becomes the host status.
State retry_device_support(DeviceHost& host);

// "/vendor/serve-sim" for iOS, "/vendor/serve-emu" for Android.
std::string_view vendor_prefix(Platform platform);

// Every byte but A-Z, a-z, 0-9 and "-._~" as %XX.
std::string percent_encode_id(std::string_view text);

}  // namespace qc::device
