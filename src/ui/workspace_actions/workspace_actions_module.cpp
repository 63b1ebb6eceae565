#include "ui/workspace_actions/workspace_actions_module.h"

#include "ui/workspace_actions/workspace_actions.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void WorkspaceActionsModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<WorkspaceActions>()); }

}  // namespace qc::ui
