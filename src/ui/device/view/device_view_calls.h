#pragma once
// What a device view asks of whoever serves its device (this machine's hub or a linked machine):
// where its stream connects, and the blocking reads and actions, which the view runs on long jobs.

#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "device/mod/device_action.h"
#include "device/mod/device_detail.h"
#include "device/stream/stream_endpoint.h"

namespace qc::ui {

class DeviceViewCalls {
 public:
  virtual ~DeviceViewCalls() = default;

  // Called on the UI thread: only reads where the hub runs, never waits for it. None when no hub
  // runs.
  virtual std::optional<device::StreamEndpoint> stream_endpoint() = 0;
  // What the view says while there is no endpoint; none: this machine's hub is not running.
  virtual std::optional<std::string> no_endpoint_text() const { return std::nullopt; }
  // The serving machine's host status detail while it is ready, for the drawer's diagnostics.
  virtual std::optional<std::string> host_diagnostics() { return std::nullopt; }

  // Blocking; called on a long job.
  virtual Result<device::Detail> detail(const std::string& device_id) = 0;
  // Runs the action and reads the device's new detail.
  virtual Result<device::Detail> action(const std::string& device_id, const device::Action& action) = 0;
  // PNG bytes of the device's screen.
  virtual Result<std::string> screenshot(const std::string& device_id) = 0;
  virtual Result<std::vector<device::AxElement>> accessibility(const std::string& device_id) = 0;
};

}  // namespace qc::ui
