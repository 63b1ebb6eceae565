#pragma once
// The Diagnostics page in the settings window: one body ("Resource monitor" and "Live
// Processes") drawn by its own view over `DiagnosticsPage`, read again when the page is shown and
// every two seconds while it stays shown.
#include <memory>

#include "ui/settings/diagnostics/diagnostics_page.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::diagnostics {

// The page as the settings module registers it: reached from General, in no place of its own.
ui::SettingsPageEntry diagnostics_page_entry();

class DiagnosticsSettingsPage : public ui::SettingsPage {
 public:
  // `source` for fixtures; the real /proc and this process by default.
  explicit DiagnosticsSettingsPage(ProcessSource source = {}) : source_(std::move(source)) {}
  std::vector<ui::SettingsSectionData> sections(ui::PageHost& host) override;
  void shown(ui::PageHost& host) override;
  QObject* view_model(const QString& content) override;
  DiagnosticsPage* model() { return model_.get(); }

 private:
  DiagnosticsPage& made(ui::PageHost& host);
  ProcessSource source_;
  std::unique_ptr<DiagnosticsPage> model_;
};

}  // namespace qc::diagnostics
