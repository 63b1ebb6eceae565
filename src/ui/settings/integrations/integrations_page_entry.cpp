#include "device/device_watch.h"
#include "modules/module_host.h"
#include "ui/settings/integrations/integrations_page.h"

namespace qc::ui {

SettingsPageEntry integrations_page_entry() {
  SettingsPageEntry page;
  page.id = "integrations";
  page.title = "Integrations";
  page.icon = "icons/blocks.svg";
  page.place = 50;
  page.scoped = true;
  page.search = {
      {.id = "agent-browser-access", .title = "Agent browser access", .keywords = "allow disable enable open drive preview tools sessions", .order = 610},
      {.id = "browser-auto-show-floating-preview", .title = "Auto-show floating preview", .keywords = "agent opens device simulator emulator pop into view float hide", .order = 620},
      {.id = "device-hub", .title = "Device hub", .keywords = "simulator emulator ios android install start devices", .order = 630},
      {.id = "device-platform-support", .title = "Simulator support", .keywords = "xcode android studio sdk avd runtime emulator", .order = 640, .parent = "device-hub"},
      {.id = "agent-device-access", .title = "Agent device access", .keywords = "allow simulator emulator ios android drive tools sessions agent-device", .order = 650},
      {.id = "open-in", .title = "Open in", .keywords = "editor zed vs code cursor vscodium sublime kate file manager", .order = 660},
  };
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<SettingsPage> {
    IntegrationsServices services;
    if (const auto* given = pool.find<IntegrationsServices>()) services = *given;
    if (!services.watch) services.watch = pool.find<DeviceWatch>();
    if (!services.controls) services.controls = pool.find<DeviceControls>();
    return std::make_unique<IntegrationsPage>(std::move(services));
  };
  return page;
}

}  // namespace qc::ui
