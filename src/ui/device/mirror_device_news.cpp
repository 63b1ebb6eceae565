#include "ui/device/mirror_device_news.h"

#include "device/mod/device_records.h"
#include "ui/device/devices_feature.h"

namespace qc::ui {

void MirrorDeviceNews::device_opened(const std::string& thread, const json::Value& device) {
  if (!target_) return;
  auto summary = device::DeviceSummary::deserialize(device);
  if (!summary) return;
  target_->device_opened(thread, *summary);
}

void MirrorDeviceNews::device_closed(const std::string& thread, const std::optional<std::string>& device) {
  if (target_) target_->device_closed(thread, device);
}

}  // namespace qc::ui
