#pragma once
// What the program's quit does for this machine's device support: it stops it only when a device
// host ran this session or an earlier run left its hub.json, so a quit that used no device runs
// none of the device tools.
#include <filesystem>
#include <optional>

namespace qc {

// The device state folder: the data folder's "device/agent-device"; none without a data folder.
std::optional<std::filesystem::path> device_state_dir(const std::optional<std::filesystem::path>& data_dir);

bool device_support_needs_stop(bool host_ran_this_session, const std::optional<std::filesystem::path>& state_dir);

// Stops it when it needs stopping; answers whether it did. What remains of an earlier run is its
// hub.json, which goes.
bool stop_device_support_at_quit(bool host_ran_this_session, const std::optional<std::filesystem::path>& state_dir);

namespace device {
class DeviceHost;
}
// The quit of a program with this host: after a start, the hub child, hub.json and the agent
// daemon ("daemon stop"); otherwise only an earlier run's hub.json.
void quit_device_host(device::DeviceHost& host);

}  // namespace qc
