#pragma once
// The device states linked hosts sent, kept in the app-wide `DeviceWatch` under each host's id:
// a new or changed state replaces the earlier one, a host that went loses its entry. A state this
// program cannot read leaves the earlier one standing.

#include <QtCore/QObject>

#include <functional>
#include <map>
#include <string>

#include "device/device_watch.h"
#include "json/json.h"
#include "remote/workspace/linked_devices.h"

namespace qc::device {

class LinkedDeviceStates {
 public:
  // `label`: the name the user knows a host by.
  LinkedDeviceStates(remote::LinkedDevices& linked, DeviceWatch& watch,
                     std::function<std::string(const std::string& host)> label);
  ~LinkedDeviceStates();
  LinkedDeviceStates(const LinkedDeviceStates&) = delete;
  LinkedDeviceStates& operator=(const LinkedDeviceStates&) = delete;

  // Brings the watch in line with the linked hosts' states now.
  void sync();

 private:
  remote::LinkedDevices& linked_;
  DeviceWatch& watch_;
  std::function<std::string(const std::string&)> label_;
  std::map<std::string, json::Value> given_;  // what each host's watch entry was made from
  QMetaObject::Connection connection_;
};

}  // namespace qc::device
