#pragma once
// The device device_open opens: the one named, else the booted (or first) one of the platform.

#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "device/mod/device_records.h"

namespace qc::device {

Result<DeviceSummary> pick_device(const std::vector<DeviceSummary>& devices, const std::optional<std::string>& device_id,
                                  std::optional<Platform> platform);

}  // namespace qc::device
