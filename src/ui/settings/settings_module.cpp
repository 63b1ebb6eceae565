#include "ui/settings/settings_module.h"

#include "ui/settings/settings_feature.h"
#include "ui/settings/settings_view.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void SettingsModule::attach(modules::ModuleHost& host) {
  // The program's settings view outlives the window; without one the feature makes its own.
  host.emplace<WindowFeature>(WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<Feature> {
    return std::make_unique<SettingsFeature>(pool.find<SettingsView>());
  }});
}

}  // namespace qc::ui
