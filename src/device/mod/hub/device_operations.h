#pragma once
// What the rest of the program asks of this machine's devices: the tools running, the device
// list fetched and stored, one device opened for a thread. Each blocks; never on the UI thread.

#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "device/host/device_host.h"
#include "device/mod/device_records.h"

namespace qc::device {

inline constexpr const char* kDeviceSupportOff =
    "Device support is off. Enable it in the Device panel before installing or starting device tools.";

// The running hub, installed and started when needed; a failure becomes the "failed" status.
Result<HubEndpoint> ensure_device_tools(DeviceHost& host);

// The running hub's base URL; else, when device support is on, that of the hub the tools were
// installed and started for (none when that failed); none when support is off. For the link's
// device proxy: may take as long as an install.
std::optional<std::string> local_hub_url(DeviceHost& host);

struct HubDevices {
  std::vector<DeviceSummary> devices;
  std::optional<std::string> errors;  // the hub's problems, one a line
};
Result<HubDevices> fetch_hub_devices(DeviceHost& host, const HubEndpoint& hub);

// The fetched list stored as this machine's devices; the state unchanged when support is off.
Result<State> refresh_devices(DeviceHost& host, const HubEndpoint& hub);

State current_device_state(const DeviceHost& host);

// Boots the device when asked and it is not running, and records the thread's session.
Result<DeviceSession> open_device(DeviceHost& host, const std::string& thread_id, const std::string& device_id,
                                  bool boot);

// One of three fixed reasons for a hub's own boot failure text.
std::string boot_failure_text(std::string hub_error);

}  // namespace qc::device

namespace qc::device {

// After the device settings were stored: stops what is switched off, records the new phase, starts
// the agent tools when agent access was just given, then lists the devices when support is on.
// `agent_access_given` is the value the change gave agent access, none when it left it alone.
Result<State> apply_device_configuration(DeviceHost& host, std::optional<bool> agent_access_given);

// The platform check and the tool versions afresh, as one edit.
State refresh_host_summary(DeviceHost& host);

}  // namespace qc::device
