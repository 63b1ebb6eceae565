#pragma once
// The usage hubs' editor as a part of the Providers page: one section after the page's own,
// drawn by the editor's view over `HubSettings`, which the window keeps for its whole life.
#include <memory>

#include "ui/settings/widgets/settings_page.h"

namespace qc::settings {
class SettingsService;
}

namespace qc::ui::usage {

class HubSettings;

class HubSettingsPart : public SettingsPage {
 public:
  // Writes through `settings`; none: nothing is written.
  explicit HubSettingsPart(settings::SettingsService* settings);
  ~HubSettingsPart() override;
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  QObject* view_model(const QString& content) override;
  QString view_component(const QString& content) const override;
  HubSettings& hubs() { return *hubs_; }

 private:
  std::unique_ptr<HubSettings> hubs_;
};

}  // namespace qc::ui::usage
