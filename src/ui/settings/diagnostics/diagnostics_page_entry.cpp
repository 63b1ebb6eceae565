#include "ui/settings/diagnostics/diagnostics_settings_page.h"

namespace qc::diagnostics {

ui::SettingsPageEntry diagnostics_page_entry() {
  ui::SettingsPageEntry page;
  page.id = "diagnostics";
  page.title = "Diagnostics";
  page.icon = "icons/settings-2.svg";
  page.under = "general";
  page.content_width = 1152;
  page.content_gap = 40;
  page.make = [](const modules::ModuleHost&) -> std::unique_ptr<ui::SettingsPage> {
    return std::make_unique<DiagnosticsSettingsPage>();
  };
  return page;
}

}  // namespace qc::diagnostics
