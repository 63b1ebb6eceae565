#include "ui/settings/settings_pages.h"

#include "ui/settings/appearance_page.h"
#include "ui/settings/archive/archive_page.h"
#include "ui/settings/diagnostics/diagnostics_settings_page.h"
#include "ui/settings/general/general_page.h"
#include "ui/settings/keybindings/keybindings_settings_page.h"
#include "ui/settings/licenses/licenses_settings_page.h"
#include "ui/settings/providers/providers_settings_page.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/source_control/source_control_page.h"
#include "ui/settings/storage/storage_page.h"

namespace qc::ui {

SettingsPages make_settings_pages(const SettingsPageServices& services) {
  SettingsPages pages;
  pages[kAppearancePage] = std::make_unique<AppearancePage>();
  pages[kIntegrationsPage] = std::make_unique<IntegrationsPage>(services.integrations);
  pages[kSourceControlPage] = std::make_unique<SourceControlPage>(services.source_control);
  pages[kStoragePage] = std::make_unique<StoragePage>();
  pages[kGeneralPage] = std::make_unique<general::GeneralSettingsPage>(services.catalog, services.version);
  pages[kKeybindingsPage] = std::make_unique<keybindings::KeybindingsSettingsPage>(
      keybindings::KeyBindingsSources{services.key_map, {}, {}});
  pages[kDiagnosticsPage] = std::make_unique<diagnostics::DiagnosticsSettingsPage>();
  pages[kLicensesPage] = std::make_unique<licenses::LicensesSettingsPage>();
  providers::ProvidersServices provider_services;
  provider_services.settings = services.settings;
  provider_services.catalog = services.catalog;
  provider_services.toast = services.toast;
  pages[kProvidersPage] = std::make_unique<providers::ProvidersSettingsPage>(std::move(provider_services));
  pages[kArchivePage] = std::make_unique<ArchivePage>();
  return pages;
}

}  // namespace qc::ui
