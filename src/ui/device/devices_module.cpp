#include "ui/device/devices_module.h"

#include "ui/device/devices_feature.h"
#include "ui/device/mirror_device_news.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void DevicesModule::attach(modules::ModuleHost& host) {
  host.emplace<ui::WindowFeature>(window_feature<DevicesFeature>());
  // Before the remote workspace binds, which looks for it.
  host.add_shared<remote::MirrorDeviceEvents>(host.emplace<MirrorDeviceNews>());
}

}  // namespace qc::ui
