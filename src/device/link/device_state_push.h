#pragma once
// Hands this machine's device state on each time it changes. The watch also changes when a linked
// machine reports; that leaves this machine's state as it was and pushes nothing.

#include <QtCore/QObject>

#include <functional>

#include "device/device_watch.h"
#include "json/json.h"

namespace qc::device {

class DeviceStatePush {
 public:
  DeviceStatePush(DeviceWatch& watch, std::function<void(const json::Value& state)> push);
  ~DeviceStatePush();
  DeviceStatePush(const DeviceStatePush&) = delete;
  DeviceStatePush& operator=(const DeviceStatePush&) = delete;

 private:
  void watch_changed();

  DeviceWatch& watch_;
  std::function<void(const json::Value&)> push_;
  State pushed_;
  QMetaObject::Connection connection_;
};

}  // namespace qc::device
