#include "ui/device/view/local_device_calls.h"

#include "device/actions/device_action_run.h"
#include "device/actions/device_commands.h"
#include "device/actions/device_detail_read.h"
#include "device/ax/ax_tree.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/hub_client.h"

namespace qc::ui {
namespace {

struct Found {
  device::HubEndpoint hub;
  device::DeviceSummary device;
};

std::optional<device::DeviceSummary> find_in(const device::State& state, const std::string& id) {
  for (const auto& d : state.devices)
    if (d.host_id == device::kLocalHostId && d.id == id) return d;
  return std::nullopt;
}

// The hub running and the device listed, the list read again once when it is not.
Result<Found> find_device(device::DeviceHost& host, const std::string& id) {
  auto hub = device::ensure_device_tools(host);
  if (!hub) return hub.error();
  if (auto d = find_in(host.snapshot(), id)) return Found{*hub, *d};
  auto state = device::refresh_devices(host, *hub);
  if (!state) return state.error();
  if (auto d = find_in(*state, id)) return Found{*hub, *d};
  return Failure("Device " + id + " was not found on host local.");
}

device::DeviceCommands commands_for(const device::HubEndpoint& hub) {
  device::DeviceCommands commands;
  commands.helpers = {hub.node, hub.ax_settings, hub.serve_sim};
  return commands;
}

}  // namespace

device::StreamEndpoint local_stream_endpoint(const std::string& hub_base_url) {
  std::string_view host = hub_base_url;
  while (host.starts_with("http://")) host.remove_prefix(7);
  return {std::string(host), "", std::nullopt};
}

std::optional<device::StreamEndpoint> LocalDeviceCalls::stream_endpoint() {
  // Only the slot: a hub being restarted is "not running" now, not something to wait for.
  const auto hub = host_.running_hub();
  if (!hub) return std::nullopt;
  return local_stream_endpoint(hub->base_url);
}

std::optional<std::string> LocalDeviceCalls::host_diagnostics() {
  const device::State state = host_.snapshot();
  if (state.host_status != device::HostStatus::Ready) return std::nullopt;
  return state.host_detail;
}

Result<device::Detail> LocalDeviceCalls::detail(const std::string& device_id) {
  auto found = find_device(host_, device_id);
  if (!found) return found.error();
  return device::read_device_detail(commands_for(found->hub), found->device.platform, found->device.id);
}

Result<device::Detail> LocalDeviceCalls::action(const std::string& device_id, const device::Action& action) {
  auto found = find_device(host_, device_id);
  if (!found) return found.error();
  const auto commands = commands_for(found->hub);
  auto done = device::run_device_action(commands, found->device.platform, found->device.id, action);
  if (!done) return done.error();
  return device::read_device_detail(commands, found->device.platform, found->device.id);
}

Result<std::string> LocalDeviceCalls::screenshot(const std::string& device_id) {
  auto found = find_device(host_, device_id);
  if (!found) return found.error();
  const char* prefix = found->device.platform == device::Platform::Ios ? "/vendor/serve-sim" : "/vendor/serve-emu";
  auto body = device::hub_request(
      "POST", found->hub.base_url + prefix + "/api/screenshot?device=" + device::percent_encode(device_id),
      std::nullopt, std::chrono::seconds(20));
  if (!body)
    return Failure("Device screenshot failed: Could not communicate with device support. (" +
                   (body.error().chain.empty() ? std::string() : body.error().chain.back()) + ")");
  return std::move(*body);
}

Result<std::vector<device::AxElement>> LocalDeviceCalls::accessibility(const std::string& device_id) {
  return device::read_accessibility_tree(host_, device_id);
}

}  // namespace qc::ui
