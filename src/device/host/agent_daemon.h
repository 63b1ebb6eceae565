#pragma once
// The agent device tools' daemon for this machine: brought up through the tools' own command
// (which leaves it running detached), found through daemon.json, reused while it answers, and
// stopped with "daemon stop". `stop_device_host` stops the whole of this machine's support.

#include <filesystem>
#include <optional>
#include <utility>

#include "core/result.h"
#include "device/host/device_host.h"
#include "process/child_process.h"

namespace qc::device {

struct AgentTools {
  HubEndpoint hub;
  AgentDaemon daemon;
};

// None when agents may not use devices here (agent access off, or no platform available).
Result<std::optional<AgentTools>> ensure_agent_tools(DeviceHost& host);

process::Command agent_device_command(const HostServices& services, const std::filesystem::path& node,
                                      const std::filesystem::path& entry, const std::filesystem::path& state_dir);

void stop_agent_daemon(const HostServices& services, const std::optional<std::filesystem::path>& node);

// The hub child, hub.json and the agent daemon; waits for a start in progress.
void stop_device_host(DeviceHost& host);

}  // namespace qc::device
