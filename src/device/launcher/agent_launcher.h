#pragma once
// What device_open hands an agent for the agent device tools of this machine: the command (the
// wrapper, written afresh when it would change) and the --config and --session arguments of one
// thread and device. Both block: never on the UI thread.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "device/host/device_host.h"

namespace qc::device {

// The data folder's device/bin and device/hosts; none without a data folder.
std::optional<std::filesystem::path> agent_bin_dir(const HostServices& services);
std::optional<std::filesystem::path> agent_hosts_dir(const HostServices& services);

// "--config", the host configuration's path, "--session", the session name. Makes sure the agent
// tools' daemon runs.
Result<std::vector<std::string>> agent_device_args(DeviceHost& host, const std::string& thread_id,
                                                   const std::string& device_id);

// The wrapper's path, with the agent tools installed and node found on the host's PATH.
Result<std::filesystem::path> prepare_agent_launcher(DeviceHost& host);

}  // namespace qc::device
