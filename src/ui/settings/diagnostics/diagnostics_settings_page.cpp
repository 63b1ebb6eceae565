#include "ui/settings/diagnostics/diagnostics_settings_page.h"

namespace qc::diagnostics {

DiagnosticsPage& DiagnosticsSettingsPage::made(ui::PageHost& host) {
  if (!model_) {
    DiagnosticsServices services;
    services.jobs = host.jobs();
    services.source = source_;
    // The host is the window that owns this page: it outlives the model.
    services.shown = [&host] { return host.shown_page() == "diagnostics"; };
    model_ = std::make_unique<DiagnosticsPage>(std::move(services));
  }
  return *model_;
}

std::vector<ui::SettingsSectionData> DiagnosticsSettingsPage::sections(ui::PageHost& host) {
  made(host);
  ui::SettingsSectionData body;
  body.kind = QStringLiteral("bare");
  body.content = QStringLiteral("diagnostics");
  return {std::move(body)};
}

void DiagnosticsSettingsPage::shown(ui::PageHost& host) { made(host).refresh(); }

QObject* DiagnosticsSettingsPage::view_model(const QString& content) {
  return content == QStringLiteral("diagnostics") ? model_.get() : nullptr;
}

}  // namespace qc::diagnostics
