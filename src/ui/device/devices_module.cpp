#include "ui/device/devices_module.h"

#include "ui/device/devices_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void DevicesModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<DevicesFeature>()); }

}  // namespace qc::ui
