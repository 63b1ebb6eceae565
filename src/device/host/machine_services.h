#pragma once
// The services this machine's device host runs on: the program's data folder and environment,
// the Android SDK found afresh at each question, the device programs' environment.

#include "device/host/device_host.h"

namespace qc::device {

HostServices machine_host_services(std::function<DeviceFlags()> settings);

// "Device <operation> failed: The device command failed (exit code N)." with the start of what it
// printed, or its standard output when it succeeded.
Result<std::string> tool_output_text(int code, const std::string& out, const std::string& err,
                                     const std::string& operation);

}  // namespace qc::device
