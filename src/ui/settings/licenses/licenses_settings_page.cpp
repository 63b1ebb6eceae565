#include "ui/settings/licenses/licenses_settings_page.h"

namespace qc::licenses {

std::vector<ui::SettingsSectionData> LicensesSettingsPage::sections(ui::PageHost&) {
  ui::SettingsSectionData body;
  body.kind = QStringLiteral("bare");
  body.content = QStringLiteral("licenses");
  return {std::move(body)};
}

QObject* LicensesSettingsPage::view_model(const QString& content) {
  return content == QStringLiteral("licenses") ? &model_ : nullptr;
}

}  // namespace qc::licenses
