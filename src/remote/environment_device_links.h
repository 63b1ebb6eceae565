#pragma once
// What the device panels of a linked machine's threads need of the link: that environment's
// device link (made on first use, kept while the environment lives) and the name the user knows
// it by, offered by the remote workspace in the module pool; and, the other way, where the host's
// news of a device opened or closed for one of its threads goes, offered by the device side. So
// the device side knows nothing of the workspace's link side.

#include <memory>
#include <optional>
#include <string>

#include "json/json.h"
#include "remote/remote_device_link.h"

namespace qc::remote {

class EnvironmentDeviceLinks {
 public:
  virtual ~EnvironmentDeviceLinks() = default;
  // None for an environment that is not linked (removed, or never saved).
  virtual std::shared_ptr<RemoteDeviceLink> device_link(const std::string& environment) = 0;
  // The id itself for an environment that is not known.
  virtual std::string environment_label(const std::string& environment) const = 0;
};

// Where a linked host's device news for a thread go: the device panel of that thread.
class MirrorDeviceEvents {
 public:
  virtual ~MirrorDeviceEvents() = default;
  // `thread` is the mirror's own id (the host's thread id).
  virtual void device_opened(const std::string& thread, const json::Value& device) = 0;
  // None: every device of the thread.
  virtual void device_closed(const std::string& thread, const std::optional<std::string>& device) = 0;
};

}  // namespace qc::remote
