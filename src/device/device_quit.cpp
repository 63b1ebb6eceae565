#include "device/device_quit.h"

#include "device/host/agent_daemon.h"
#include "device/host/device_host.h"

namespace qc {

std::optional<std::filesystem::path> device_state_dir(const std::optional<std::filesystem::path>& data_dir) {
  return device::device_state_dir(data_dir);
}

bool device_support_needs_stop(bool host_ran_this_session, const std::optional<std::filesystem::path>& state_dir) {
  if (host_ran_this_session) return true;
  if (!state_dir) return false;
  std::error_code ec;
  return std::filesystem::exists(*state_dir / "hub.json", ec);
}

bool stop_device_support_at_quit(bool host_ran_this_session, const std::optional<std::filesystem::path>& state_dir) {
  if (!device_support_needs_stop(host_ran_this_session, state_dir)) return false;
  if (state_dir) {
    std::error_code ec;
    std::filesystem::remove(*state_dir / "hub.json", ec);  // a failure is ignored
  }
  return true;
}

void quit_device_host(device::DeviceHost& host) {
  const bool started = host.started_anything();
  if (started) device::stop_device_host(host);
  stop_device_support_at_quit(started, host.state_dir());
}

}  // namespace qc
