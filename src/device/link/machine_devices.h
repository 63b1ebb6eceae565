#pragma once
// This machine's device host as linked clients reach it: the watch's state is the host's current
// state, every other call is carried out on the host (blocking, on the caller's job). A configure
// call's flags are stored on the UI thread before its job applies them.

#include <functional>

#include "device/calls/device_call_run.h"
#include "device/host/device_host.h"
#include "remote/host/host_devices.h"

namespace qc::device {

class MachineDevices final : public remote::HostDevices {
 public:
  using StoreFlags = decltype(DeviceCallServices::store_settings);
  // `services.store_settings` is not used: `store_flags` stores them, on the UI thread.
  MachineDevices(DeviceHost& host, DeviceCallServices services, StoreFlags store_flags);

  std::optional<json::Value> state() override;
  void prepare(const remote::DeviceCall& call) override;
  Result<json::Value> call(const remote::DeviceCall& call) override;

 private:
  DeviceHost& host_;
  DeviceCallServices services_;
  StoreFlags store_flags_;
};

}  // namespace qc::device
