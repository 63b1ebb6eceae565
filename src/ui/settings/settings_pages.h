#pragma once
// The page list of the settings window: one object per page that is built, made once with the
// view. A page not in the list shows the "not built yet" line.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QtCore/QString>

#include "ui/settings/integrations/integrations_page.h"
#include "ui/settings/source_control/source_control_page.h"
#include "ui/settings/widgets/settings_page.h"

namespace qc {
namespace toolkit {
class KeyMap;
}
namespace catalog {
class Catalog;
}
namespace settings {
class SettingsService;
}
}  // namespace qc

namespace qc::ui {

// What the pages are made with; a page's own services are its entry here.
struct SettingsPageServices {
  const toolkit::KeyMap* key_map = nullptr;  // the Keybindings page's rows
  catalog::Catalog* catalog = nullptr;       // the Providers and General pages
  settings::SettingsService* settings = nullptr;  // the provider instances' writes
  QString version;  // the program's, as the General page shows it
  // A window notification ("success", "error"), such as an update's outcome.
  std::function<void(const std::string& kind, const std::string& title)> toast;
  IntegrationsServices integrations;
  SourceControlServices source_control;
};

inline constexpr int kSettingsPageSlots = 12;
using SettingsPages = std::array<std::unique_ptr<SettingsPage>, kSettingsPageSlots>;

SettingsPages make_settings_pages(const SettingsPageServices& services);

}  // namespace qc::ui
