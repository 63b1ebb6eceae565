#include "device/link/machine_devices.h"

#include "device/mod/hub/device_operations.h"

namespace qc::device {

MachineDevices::MachineDevices(DeviceHost& host, DeviceCallServices services, StoreFlags store_flags)
    : host_(host), services_(std::move(services)), store_flags_(std::move(store_flags)) {
  services_.store_settings = nullptr;
}

std::optional<json::Value> MachineDevices::state() { return current_device_state(host_).serialize(); }

void MachineDevices::prepare(const remote::DeviceCall& call) {
  const auto* configure = std::get_if<remote::DeviceCall::Configure>(&call.kind);
  if (configure && store_flags_) store_flags_(configure->enabled, configure->agent_access, configure->onboarding);
}

Result<json::Value> MachineDevices::call(const remote::DeviceCall& call) {
  return run_device_call(host_, services_, call);
}

}  // namespace qc::device
