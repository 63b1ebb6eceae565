#include "device/device_watch.h"

#include <QTimer>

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

void StandInDeviceControls::refuse(Answer done) {
  QTimer::singleShot(0, this, [done = std::move(done)] { done(std::string(kNoDeviceSupport)); });
}

void StandInDeviceControls::configure(Wanted, Wanted, Answer done) { refuse(std::move(done)); }
void StandInDeviceControls::check_support(Answer done) { refuse(std::move(done)); }
void StandInDeviceControls::check_versions(Answer done) { refuse(std::move(done)); }
void StandInDeviceControls::install_tool(int, Answer done) { refuse(std::move(done)); }

}  // namespace qc
