#pragma once
// The device hub as a child of the program: installed when needed, started under node on a free
// loopback port, waited for until it answers, recorded in hub.json, restarted with a growing delay
// when it dies soon after starting, and stopped with SIGTERM, then SIGKILL.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/result.h"
#include "device/host/device_host.h"

namespace qc::device {

using HostProgress = std::function<void(HostStatus, std::optional<std::string>)>;

// The running hub's endpoint, installing and starting it when none runs. The caller holds the
// host's start lock.
Result<HubEndpoint> ensure_hub(DeviceHost& host, const HostProgress& progress);

Result<RunningHub> start_hub(const HostServices& services, const std::filesystem::path& entry,
                             const std::filesystem::path& node);

// SIGTERM, up to 3 s for it to end, then SIGKILL; always reaped.
void stop_hub_child(const std::shared_ptr<HubChild>& child, std::uint32_t pid);

void spawn_hub_supervisor(std::shared_ptr<HubSlot> slot, std::shared_ptr<const HostServices> services,
                          std::uint32_t pid, std::filesystem::path entry);

// The node program in the services' PATH.
std::optional<std::filesystem::path> find_node(const HostServices& services);

inline constexpr const char* kNoNode =
    "Local device support needs Node.js 22 or newer. Install it, then restart Quorline Rido.";

}  // namespace qc::device
