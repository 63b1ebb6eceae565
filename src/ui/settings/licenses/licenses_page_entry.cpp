#include "ui/settings/licenses/licenses_settings_page.h"

namespace qc::licenses {

ui::SettingsPageEntry licenses_page_entry() {
  ui::SettingsPageEntry page;
  page.id = "licenses";
  page.title = "Open source licenses";
  page.icon = "icons/settings-2.svg";
  page.under = "general";
  page.make = [](const modules::ModuleHost&) -> std::unique_ptr<ui::SettingsPage> {
    return std::make_unique<LicensesSettingsPage>();
  };
  return page;
}

}  // namespace qc::licenses
