#pragma once
// One device action carried out on a running simulator or emulator of this machine.

#include <string_view>

#include "core/result.h"
#include "device/actions/device_commands.h"
#include "device/mod/device_action.h"
#include "device/mod/device_records.h"

namespace qc::device {

// Runs the action's commands in order; the first that fails ends it with its error. Blocks
// until the last command has finished (20 seconds at most each).
Result<void> run_device_action(const DeviceCommands& commands, Platform platform, std::string_view device_id,
                               const Action& action);

// A location number: the fewest digits that read back, plain decimal, no fraction for a whole one.
std::string location_number(double value);

}  // namespace qc::device
