#pragma once
// The Providers page in the settings window: the two-pane card of instances drawn by its own
// view over `ProvidersPage`, the "Advanced" section with the health check interval, and the
// place of the usage hubs' editor.
#include <memory>

#include "ui/settings/providers/providers_page.h"
#include "ui/settings/widgets/settings_page.h"

namespace qc::providers {

// "Refreshing providers" while a check runs, "Check now" before any, else when the last one was.
QString refresh_label(const std::vector<catalog::CatalogEntry>& entries, std::int64_t now_ms);

class ProvidersSettingsPage : public ui::SettingsPage {
 public:
  explicit ProvidersSettingsPage(ProvidersServices services) : services_(std::move(services)) {}
  std::vector<ui::SettingsSectionData> sections(ui::PageHost& host) override;
  void shown(ui::PageHost& host) override;
  bool handle(const ui::PageEvent& event, ui::PageHost& host) override;
  QObject* view_model(const QString& content) override;
  ProvidersPage& model(ui::PageHost& host);

 private:
  ProvidersServices services_;
  std::unique_ptr<ProvidersPage> model_;
};

}  // namespace qc::providers
