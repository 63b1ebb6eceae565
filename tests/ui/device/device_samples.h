#pragma once
// Devices the device panel tests share (and the application object, from the event pump).
#include <string>

#include "device/mod/device_records.h"
#include "support/event_pump.h"

namespace qc::test {

inline device::DeviceSummary sample_device(std::string id, std::string name, bool booted = false,
                                           device::Platform p = device::Platform::Android,
                                           std::string version = "14", std::string host = "local") {
  device::DeviceSummary d;
  d.id = std::move(id);
  d.name = std::move(name);
  d.booted = booted;
  d.platform = p;
  d.version = std::move(version);
  d.host_id = std::move(host);
  return d;
}

}  // namespace qc::test
