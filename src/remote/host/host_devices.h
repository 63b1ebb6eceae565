#pragma once
// This machine's devices as linked clients reach them: the state pushed to watchers and the
// other calls, carried out off the UI thread.

#include <optional>
#include <string>

#include "core/result.h"
#include "json/json.h"
#include "remote/protocol/device_call.h"

namespace qc::remote {

class HostDevices {
 public:
  virtual ~HostDevices() = default;
  // The device state for a `watch`, on the UI thread; none sends nothing.
  virtual std::optional<json::Value> state() = 0;
  // On the UI thread just before `call` goes to its job: for what only that thread may do.
  virtual void prepare(const DeviceCall&) {}
  // Any other call; blocks, run on a job. The failure is the text the client shows.
  virtual Result<json::Value> call(const DeviceCall& call) = 0;
};

// Until the device host serves linked clients: no state, and every call refused.
class DeviceStandIn final : public HostDevices {
 public:
  static constexpr const char* kRefusal = "Devices of this machine can't be used over the link yet.";
  std::optional<json::Value> state() override { return std::nullopt; }
  Result<json::Value> call(const DeviceCall&) override { return Failure{kRefusal}; }
};

}  // namespace qc::remote
