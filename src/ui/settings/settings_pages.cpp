#include "ui/settings/settings_pages.h"

#include "ui/settings/appearance_page.h"
#include "ui/settings/archive/archive_page.h"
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
  pages[kArchivePage] = std::make_unique<ArchivePage>();
  return pages;
}

}  // namespace qc::ui
