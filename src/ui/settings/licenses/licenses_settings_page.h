#pragma once
// The "Open source licenses" page in the settings window: one body ("Third-party notices" with
// its count, search and rows) drawn by its own view over `LicensesPage`.
#include "ui/settings/licenses/licenses_page.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::licenses {

// The page as the settings module registers it: reached from General, in no place of its own.
ui::SettingsPageEntry licenses_page_entry();

class LicensesSettingsPage : public ui::SettingsPage {
 public:
  // The build's notices; the desktop's opener for a row's source.
  LicensesSettingsPage() : model_(license_notices(built_package_table())) {}
  std::vector<ui::SettingsSectionData> sections(ui::PageHost& host) override;
  QObject* view_model(const QString& content) override;
  LicensesPage& model() { return model_; }

 private:
  LicensesPage model_;
};

}  // namespace qc::licenses
