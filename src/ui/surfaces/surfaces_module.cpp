#include "ui/surfaces/surfaces_module.h"

#include "ui/surfaces/surfaces_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void SurfacesModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<SurfacesFeature>()); }

}  // namespace qc::ui
