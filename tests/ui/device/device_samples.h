#pragma once
// Devices and the application object the device panel tests share.
#include <QCoreApplication>

#include <string>

#include "device/mod/device_records.h"

namespace qc::test {

inline void ensure_app() {
  static int argc = 1;
  static char name[] = "device-ui-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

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
