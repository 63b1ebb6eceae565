#include "ui/usage/usage_module.h"

#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "catalog/catalog.h"
#include "settings/settings_service.h"
#include "ui/settings/widgets/settings_page_entry.h"
#include "ui/usage/hub_settings_part.h"
#include "ui/usage/usage_settings_page.h"

// The pages' QML comes with the module.
Q_IMPORT_QML_PLUGIN(Quorline_UsagePlugin)

namespace qc::ui::usage {

void UsageModule::attach(modules::ModuleHost& host) {
  SettingsPageEntry page;
  page.id = "usage";
  page.title = "Usage";
  page.icon = "icons/gauge.svg";
  page.place = 100;
  page.content_width = 1024;
  page.search = {
      {.id = "usage", .title = "Usage", .keywords = "cost tokens limits plan day week month quarter spend", .order = 760}};
  page.commands = {{.label = "Usage", .section = "Usage", .order = 260}};
  page.action = SettingsPageAction{actions::OpenUsage::static_type_id(), "Open usage", "chart-no-axes-column",
                                   {"cost", "tokens", "limits"}};
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<SettingsPage> {
    return std::make_unique<UsageSettingsPage>(pool.find<catalog::Catalog>());
  };
  host.emplace<SettingsPageEntry>(std::move(page));

  // The hubs' editor stands last on the Providers page.
  SettingsPagePart hubs;
  hubs.page = "providers";
  hubs.search = {{.id = "usage-providers", .title = "Usage providers",
                  .keywords = "usage sources CLIProxyAPI CLI proxy hub quota subscription limits management key add remove",
                  .order = 590}};
  hubs.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<SettingsPage> {
    return std::make_unique<HubSettingsPart>(pool.find<settings::SettingsService>());
  };
  host.emplace<SettingsPagePart>(std::move(hubs));
}

}  // namespace qc::ui::usage
