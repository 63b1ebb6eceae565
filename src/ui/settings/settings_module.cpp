#include "ui/settings/settings_module.h"

#include "ui/settings/appearance_page.h"
#include "ui/settings/archive/archive_page.h"
#include "ui/settings/diagnostics/diagnostics_settings_page.h"
#include "ui/settings/general/general_page.h"
#include "ui/settings/integrations/integrations_page.h"
#include "ui/settings/keybindings/keybindings_settings_page.h"
#include "ui/settings/licenses/licenses_settings_page.h"
#include "ui/settings/providers/providers_settings_page.h"
#include "ui/settings/settings_feature.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/source_control/source_control_page.h"
#include "ui/settings/storage/storage_page.h"
#include "ui/workspace/window_feature.h"

namespace qc::ui {

void SettingsModule::attach(modules::ModuleHost& host) {
  // The pages of the settings window's own folders; their places order the navigation.
  host.emplace<SettingsPageEntry>(general::general_page_entry());
  host.emplace<SettingsPageEntry>(appearance_page_entry());
  host.emplace<SettingsPageEntry>(keybindings::keybindings_page_entry());
  host.emplace<SettingsPageEntry>(providers::providers_page_entry());
  host.emplace<SettingsPageEntry>(integrations_page_entry());
  host.emplace<SettingsPageEntry>(source_control_page_entry());
  host.emplace<SettingsPageEntry>(storage_page_entry());
  host.emplace<SettingsPageEntry>(archive_page_entry());
  host.emplace<SettingsPageEntry>(diagnostics::diagnostics_page_entry());
  host.emplace<SettingsPageEntry>(licenses::licenses_page_entry());
  // The program's settings view outlives the window; without one the feature makes its own over
  // the pages of the pool.
  host.emplace<WindowFeature>(WindowFeature{[](const modules::ModuleHost& pool) -> std::unique_ptr<Feature> {
    return std::make_unique<SettingsFeature>(pool.find<SettingsView>(), &pool);
  }});
}

}  // namespace qc::ui
