#include "ui/sidebar/sidebar_module.h"

#include "ui/sidebar/sidebar_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::sidebar {

void SidebarModule::attach(modules::ModuleHost& host) {
  // A test may put services of its own (clocks, settings reads) in the pool.
  host.emplace<ui::WindowFeature>(ui::WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<ui::Feature> {
    const auto* given = pool.find<SidebarServices>();
    return std::make_unique<SidebarFeature>(given ? *given : SidebarServices::defaults());
  }});
}

}  // namespace qc::sidebar
