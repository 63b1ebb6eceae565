#include "device/link/device_link_module.h"

#include "device/device_watch.h"
#include "device/link/device_news_push.h"
#include "device/link/device_state_push.h"
#include "device/link/linked_device_states.h"
#include "device/link/machine_devices.h"
#include "device/mod/hub/device_operations.h"
#include "jobs/jobs.h"
#include "remote/host/remote_host.h"
#include "remote/workspace/remote_workspace.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"

namespace qc::device {

void DeviceLinkModule::attach(modules::ModuleHost& host) {
  auto* device_host = host.find<DeviceHost>();
  auto* remote = host.find<remote::RemoteWorkspace>();
  if (!device_host || !remote) return;
  MachineDevices::StoreFlags store;
  if (auto* settings = host.find<settings::SettingsService>())
    store = [settings](std::optional<bool> enabled, std::optional<bool> agent_access, std::optional<bool> onboarding) {
      settings->update([&](qc::Settings& s) { settings_store::set_device_settings(s, enabled, agent_access, onboarding); });
    };
  remote->set_host_devices(std::make_shared<MachineDevices>(*device_host, DeviceCallServices{}, std::move(store)));
  // Linked machines' device screens are relayed to this machine's hub, started on demand.
  if (auto* jobs = host.find<jobs::Jobs>())
    remote->set_local_hub({jobs, [device_host] { return local_hub_url(*device_host); }});
  // A device opened or closed for a thread here is news for every client.
  DeviceNews news;
  news.opened = [remote](const std::string& thread, const json::Value& device) {
    if (auto* side = remote->host_side()) side->device_opened(thread, device);
  };
  news.closed = [remote](const std::string& thread, const std::optional<std::string>& device) {
    if (auto* side = remote->host_side()) side->device_closed(thread, device);
  };
  host.emplace<DeviceNewsPush>(*device_host, std::move(news));
  auto* watch = host.find<DeviceWatch>();
  if (!watch) return;
  host.emplace<DeviceStatePush>(*watch, [remote](const json::Value& state) {
    if (auto* side = remote->host_side()) side->device_state_changed(state);
  });
  host.emplace<LinkedDeviceStates>(remote->linked_devices(), *watch,
                                   [remote](const std::string& id) { return remote->environment_label(id); });
}

}  // namespace qc::device
