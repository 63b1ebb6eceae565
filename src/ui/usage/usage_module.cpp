#include "ui/usage/usage_module.h"

#include <QtQml/QQmlExtensionPlugin>

#include "actions/actions.h"
#include "catalog/catalog.h"
#include "jobs/jobs.h"
#include "settings/settings_service.h"
#include "store/settings_edits.h"
#include "ui/settings/widgets/settings_page_entry.h"
#include "ui/usage/hub_settings_part.h"
#include "ui/usage/usage_settings_page.h"
#include "usage/usage_bar_service.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace_services.h"

// The pages' QML comes with the module.
Q_IMPORT_QML_PLUGIN(Quorline_UsagePlugin)

namespace qc::ui::usage {

void UsageModule::attach(modules::ModuleHost& host) {
  // Usage hubs' keys an older settings.json holds go to secrets.json, and out of settings.json.
  if (auto* settings = host.find<settings::SettingsService>())
    settings->update(settings_store::move_usage_hub_keys_to_secrets);

  if (auto* jobs = host.find<jobs::Jobs>()) {
    // Added after the catalog it reads, so it goes first.
    auto& bar = host.add(std::make_unique<::qc::usage::UsageBarService>(
        ::qc::usage::UsageBarServices::defaults(*jobs, host.find<catalog::Catalog>())));
    // Every tick of full activity; the readings keep their own pace.
    host.emplace<WorkspaceWiring>(
        WorkspaceWiring{[&bar](WorkspaceServices& s) { s.refresh_usage = [&bar] { bar.refresh(); }; }});
  }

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
