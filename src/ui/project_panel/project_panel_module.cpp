#include "ui/project_panel/project_panel_module.h"

#include "ui/project_panel/project_panel_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void ProjectPanelModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<ProjectPanelFeature>()); }

}  // namespace qc::ui
