#pragma once
// The Providers page in the settings window: the two-pane card of instances drawn by its own
// view over `ProvidersPage` and the "Advanced" section with the health check interval.
#include <memory>

#include "ui/settings/providers/providers_page.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::providers {

// The page as the settings module registers it, over the pool's settings service and catalog.
ui::SettingsPageEntry providers_page_entry();
// The provider instances whose program has a newer release than the one installed, and the
// navigation row's badge for them ("1 update", "3 updates"; none for none).
int settings_update_count(const std::vector<catalog::CatalogEntry>& entries);
QString update_badge(int updates);

// "Refreshing providers" while a check runs, "Check now" before any, else when the last one was.
QString refresh_label(const std::vector<catalog::CatalogEntry>& entries, std::int64_t now_ms);

class ProvidersSettingsPage : public ui::SettingsPage {
 public:
  explicit ProvidersSettingsPage(ProvidersServices services) : services_(std::move(services)) {}
  // The navigation's badge follows the catalog.
  void attach(ui::PageHost& host) override;
  std::vector<ui::SettingsSectionData> sections(ui::PageHost& host) override;
  void shown(ui::PageHost& host) override;
  bool handle(const ui::PageEvent& event, ui::PageHost& host) override;
  QObject* view_model(const QString& content) override;
  // "2 updates" while instances have newer releases.
  QString badge(const ui::PageHost& host) const override;
  // The restored settings are probed again.
  void defaults_restored(ui::PageHost& host) override;
  ProvidersPage& model(ui::PageHost& host);

 private:
  ProvidersServices services_;
  std::unique_ptr<ProvidersPage> model_;
};

}  // namespace qc::providers
