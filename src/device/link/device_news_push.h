#pragma once
// Hands on the devices this machine's device host opened or closed for a thread, as they happen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/host/device_host.h"
#include "json/json.h"

namespace qc::device {

struct DeviceNews {
  std::function<void(const std::string& thread, const json::Value& device)> opened;
  // None: every device of the thread.
  std::function<void(const std::string& thread, const std::optional<std::string>& device)> closed;
};

class DeviceNewsPush {
 public:
  DeviceNewsPush(DeviceHost& host, DeviceNews news);

 private:
  std::unique_ptr<HostEvents> events_;
};

}  // namespace qc::device
