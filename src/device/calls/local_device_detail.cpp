#include "device/calls/local_device_detail.h"

#include "device/actions/device_action_run.h"
#include "device/actions/device_detail_read.h"
#include "device/mod/hub/device_sessions.h"

namespace qc::device {

DeviceCommands hub_commands(const HubEndpoint& hub, ToolRunner runner) {
  return DeviceCommands{HubHelpers{hub.node, hub.ax_settings, hub.serve_sim}, std::move(runner)};
}

Result<Detail> read_local_device_detail(DeviceHost& host, const std::string& device_id, const ToolRunner& runner) {
  auto found = find_local_device(host, device_id);
  if (!found) return found.error();
  return read_device_detail(hub_commands(found->hub, runner), found->device.platform, found->device.id);
}

Result<Detail> run_local_device_action(DeviceHost& host, const std::string& device_id, const Action& action,
                                       const ToolRunner& runner) {
  auto found = find_local_device(host, device_id);
  if (!found) return found.error();
  const DeviceCommands commands = hub_commands(found->hub, runner);
  if (auto done = run_device_action(commands, found->device.platform, found->device.id, action); !done)
    return done.error();
  return read_device_detail(commands, found->device.platform, found->device.id);
}

}  // namespace qc::device
