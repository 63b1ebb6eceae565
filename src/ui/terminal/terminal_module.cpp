#include "ui/terminal/terminal_module.h"

#include "ui/terminal/terminal_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void TerminalModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(window_feature<TerminalFeature>()); }

}  // namespace qc::ui
