#pragma once
// A device of this machine read or acted on by its id: looked up first (the list read once more
// when it is missing), then the commands run with the running hub's helpers. Blocking.

#include <string>

#include "core/result.h"
#include "device/actions/device_commands.h"
#include "device/host/device_host.h"
#include "device/mod/device_action.h"
#include "device/mod/device_detail.h"

namespace qc::device {

// The hub's helpers, with `runner` running the commands (none: run_tool).
DeviceCommands hub_commands(const HubEndpoint& hub, ToolRunner runner = {});

Result<Detail> read_local_device_detail(DeviceHost& host, const std::string& device_id, const ToolRunner& runner = {});
// The detail after the action.
Result<Detail> run_local_device_action(DeviceHost& host, const std::string& device_id, const Action& action,
                                       const ToolRunner& runner = {});

}  // namespace qc::device
