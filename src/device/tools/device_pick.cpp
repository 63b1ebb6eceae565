#include "device/tools/device_pick.h"

namespace qc::device {

Result<DeviceSummary> pick_device(const std::vector<DeviceSummary>& devices, const std::optional<std::string>& device_id,
                                  std::optional<Platform> platform) {
  const std::string host(kLocalHostId);
  if (device_id) {
    for (const auto& d : devices)
      if (d.id == *device_id) return d;
    return Failure("No device " + *device_id + " on host " + host + ". Call device_list for current ids.");
  }
  std::vector<const DeviceSummary*> candidates;
  for (const auto& d : devices)
    if (!platform || d.platform == *platform) candidates.push_back(&d);
  if (candidates.empty()) {
    if (!platform) return Failure("No simulators or emulators were found. Call device_list to see why.");
    return Failure("No " + std::string(wire_name(*platform)) + " devices were found on host " + host +
                   ". Call device_list to see why.");
  }
  if (!platform)
    for (const auto* d : candidates)
      if (d->platform != candidates.front()->platform)
        return Failure("Both iOS and Android devices are available; pass platform or deviceId.");
  for (const auto* d : candidates)
    if (d->booted) return *d;
  return *candidates.front();
}

}  // namespace qc::device
