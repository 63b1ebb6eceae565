#include "ui/subagents/subagents_module.h"

#include "ui/subagents/subagents_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void SubagentsModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<SubagentsFeature>()); }

}  // namespace qc::ui
