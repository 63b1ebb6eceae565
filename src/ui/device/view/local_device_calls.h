#pragma once
// A device view's calls for a device of this machine: the running hub's stream address, and the
// detail, actions, screenshot and accessibility tree through the device host.

#include "device/host/device_host.h"
#include "ui/device/view/device_view_calls.h"

namespace qc::ui {

class LocalDeviceCalls : public DeviceViewCalls {
 public:
  explicit LocalDeviceCalls(device::DeviceHost& host) : host_(host) {}

  std::optional<device::StreamEndpoint> stream_endpoint() override;
  std::optional<std::string> host_diagnostics() override;
  Result<device::Detail> detail(const std::string& device_id) override;
  Result<device::Detail> action(const std::string& device_id, const device::Action& action) override;
  Result<std::string> screenshot(const std::string& device_id) override;
  Result<std::vector<device::AxElement>> accessibility(const std::string& device_id) override;

 private:
  device::DeviceHost& host_;
};

// The hub's base URL without its scheme, as a stream endpoint of this machine.
device::StreamEndpoint local_stream_endpoint(const std::string& hub_base_url);

}  // namespace qc::ui
