#pragma once
// The Connections page in the settings window: two cards, "This machine" and "Environments",
// drawn by this module's views over one `ConnectionsPage`; the settings search jumps to either.
#include <functional>
#include <memory>

#include "ui/settings/connections/connections_page.h"
#include "ui/settings/widgets/settings_page.h"
#include "ui/settings/widgets/settings_page_entry.h"

namespace qc::modules {
class ModuleHost;
}

namespace qc::ui::connections {

// The page as the module registers it: its place in the navigation, its search rows (one per
// card) and its palette row.
SettingsPageEntry connections_page_entry();

class ConnectionsSettingsPage : public SettingsPage {
 public:
  // `pool` is where the link's state is found (it may come after the page is made); `copy`
  // for tests, the clipboard by default.
  explicit ConnectionsSettingsPage(const modules::ModuleHost* pool, std::function<void(const QString&)> copy = {});
  void attach(PageHost& host) override;
  std::vector<SettingsSectionData> sections(PageHost& host) override;
  void shown(PageHost& host) override;
  QObject* view_model(const QString& content) override;
  QString view_component(const QString& content) const override;
  ConnectionsPage* model() { return model_; }

 private:
  const modules::ModuleHost* pool_;
  std::function<void(const QString&)> copy_;
  ConnectionsPage* model_ = nullptr;  // the window's child
};

}  // namespace qc::ui::connections
