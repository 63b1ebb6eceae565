#include "ui/palette/palette_module.h"

#include "ui/palette/palette_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::palette {

void PaletteModule::attach(modules::ModuleHost& host) {
  // A test may put services of its own in the pool.
  host.emplace<ui::WindowFeature>(ui::WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<ui::Feature> {
    const auto* given = pool.find<PaletteServices>();
    return std::make_unique<PaletteFeature>(given ? *given : PaletteServices::defaults());
  }});
}

}  // namespace qc::palette
