#include "ui/terminal/terminal_module.h"

#include "ui/terminal/remote_terminals.h"
#include "ui/terminal/terminal_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void TerminalModule::attach(modules::ModuleHost& host) {
  host.emplace<ui::WindowFeature>(WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<Feature> {
    return std::make_unique<TerminalFeature>(std::nullopt, pool.find<RemoteTerminals>());
  }});
}

}  // namespace qc::ui
