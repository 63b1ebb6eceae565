#include "device/link/device_state_push.h"

namespace qc::device {

// The state at the start is what a watcher is answered with; only later changes are pushed.
DeviceStatePush::DeviceStatePush(DeviceWatch& watch, std::function<void(const json::Value& state)> push)
    : watch_(watch), push_(std::move(push)), pushed_(watch.local()) {
  connection_ = QObject::connect(&watch_, &DeviceWatch::changed, [this] { watch_changed(); });
}

DeviceStatePush::~DeviceStatePush() { QObject::disconnect(connection_); }

void DeviceStatePush::watch_changed() {
  if (watch_.local() == pushed_) return;
  pushed_ = watch_.local();
  if (push_) push_(pushed_.serialize());
}

}  // namespace qc::device
