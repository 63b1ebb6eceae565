#include "device/device_watch.h"

namespace qc {

DeviceWatch::DeviceWatch(QObject* parent) : QObject(parent) {}

void DeviceWatch::set_state(DeviceState state) {
  if (state == state_) return;
  state_ = std::move(state);
  emit changed();
}

const HostSummary* DeviceWatch::local_host() const {
  for (const HostSummary& h : state_.hosts)
    if (h.id == "local") return &h;
  return nullptr;
}

}  // namespace qc
