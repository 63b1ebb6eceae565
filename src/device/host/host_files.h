#pragma once
// What the device host, the hub supervisor and the agent daemon share: the hub slot with the
// running hub, the endpoints callers get, and the two small files of the device state folder.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "process/child_process.h"

namespace qc::device {

// The data folder's "device/agent-device"; none without a data folder.
std::optional<std::filesystem::path> device_state_dir(const std::optional<std::filesystem::path>& data_dir);

// The hub child, shared by the slot and whoever stops it; its lock guards the handle.
struct HubChild {
  std::mutex lock;
  std::unique_ptr<process::ChildProcess> process;
};

struct RunningHub {
  std::string base_url;  // "http://127.0.0.1:<port>"
  std::chrono::steady_clock::time_point started;
  std::shared_ptr<HubChild> child;
  std::uint32_t pid = 0;
};

struct HubEndpoint {
  std::string base_url;
  std::filesystem::path node;
  std::optional<std::filesystem::path> ax_settings;  // vendor/serve-sim/dist/simax/serve-sim-ax-settings
  std::optional<std::filesystem::path> serve_sim;    // vendor/serve-sim/dist/serve-sim.js
};

struct AgentDaemon {
  std::string base_url;  // "http://127.0.0.1:<httpPort>"
  std::string token;     // held in memory only
};

// Behind the hub lock; the supervisor thread holds a second handle.
struct HubSlot {
  std::mutex lock;
  std::optional<RunningHub> hub;
  std::optional<std::filesystem::path> node;
  std::optional<AgentDaemon> agent_daemon;
  std::chrono::nanoseconds back_off{0};
};

struct HubStateFile {
  std::uint32_t pid = 0;
  std::uint16_t port = 0;
  std::string entry_path;
  bool operator==(const HubStateFile&) const = default;
};

struct DaemonFile {
  std::uint16_t http_port = 0;
  std::string token;
  std::optional<std::int32_t> pid;
  std::optional<std::string> version;
  bool operator==(const DaemonFile&) const = default;
};

// Not exited; an error counts as exited. Takes the child's lock.
bool hub_is_running(const RunningHub& hub);
// Under the slot's lock: a live hub with a known node, else none.
std::optional<HubEndpoint> running_hub(HubSlot& slot, const std::optional<std::filesystem::path>& data_dir);
void serve_sim_paths(HubEndpoint& endpoint, const std::optional<std::filesystem::path>& data_dir);

// Object or array form; a missing or twice-given key, trailing text or a missing file give none.
std::optional<HubStateFile> parse_hub_file(std::string_view text);
std::optional<DaemonFile> parse_daemon_file(std::string_view text);
std::optional<HubStateFile> read_hub_file(const std::optional<std::filesystem::path>& state_dir);
std::optional<DaemonFile> read_daemon_file(const std::optional<std::filesystem::path>& state_dir);
// One compact line, no trailing newline.
std::string hub_file_text(const HubStateFile& file);

}  // namespace qc::device
