#pragma once
// This machine's device support brought in line with the settings, the host summary read afresh,
// a thread's device sessions released (optionally powering the devices off) and a retry after a
// failure. Each blocks; never on the UI thread.

#include <optional>
#include <string>

#include "core/result.h"
#include "device/host/device_host.h"
#include "device/mod/device_records.h"

namespace qc::device {

// Support off: the state as it is. No usable platform: ready with no devices, nothing started.
// Otherwise the tools made to run and the devices listed; a failure ends in the "failed" status,
// never in the result.
State refresh_device_support(DeviceHost& host);

// The first device listed under exactly that host id and device id.
std::optional<DeviceSummary> find_device_entry(const State& state, const std::string& host_id,
                                               const std::string& device_id);

// Removes the thread's sessions (of one device when named). With `shutdown` each removed
// session's device is also powered off through the hub, marked stopped, and the list refreshed.
Result<void> close_device_local(DeviceHost& host, const std::string& thread_id,
                                const std::optional<std::string>& device_id, bool shutdown);

// Support on: the tools (the agent tools too when agents may use devices) started again and the
// devices listed; a failure ends in the "failed" status.
State retry_device_support(DeviceHost& host);

}  // namespace qc::device
