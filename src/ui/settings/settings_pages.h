#pragma once
// The page list of the settings window: one object per page that is built, made once with the
// view. A page not in the list shows the "not built yet" line.
#include <array>
#include <memory>

#include "ui/settings/integrations/integrations_page.h"
#include "ui/settings/source_control/source_control_page.h"
#include "ui/settings/widgets/settings_page.h"

namespace qc::ui {

// What the pages are made with; a page's own services are its entry here.
struct SettingsPageServices {
  IntegrationsServices integrations;
  SourceControlServices source_control;
};

inline constexpr int kSettingsPageSlots = 12;
using SettingsPages = std::array<std::unique_ptr<SettingsPage>, kSettingsPageSlots>;

SettingsPages make_settings_pages(const SettingsPageServices& services);

}  // namespace qc::ui
