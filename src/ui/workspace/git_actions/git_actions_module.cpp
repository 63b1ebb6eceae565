#include "ui/workspace/git_actions/git_actions_module.h"

#include "ui/workspace/git_actions/git_actions_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void GitActionsModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<GitActionsFeature>()); }

}  // namespace qc::ui
