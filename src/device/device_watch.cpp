#include "device/device_watch.h"

namespace qc {

DeviceWatch::DeviceWatch(QObject* parent) : QObject(parent) {}

DeviceWatch* install_device_watch(QObject* owner) {
  auto* watch = new DeviceWatch(owner);
  watch->setObjectName(QStringLiteral("device-watch"));
  return watch;
}

}  // namespace qc
