#include "modules/module_host.h"
#include "settings/settings_service.h"
#include "ui/settings/providers/provider_rules.h"
#include "ui/settings/providers/providers_settings_page.h"

namespace qc::providers {

ui::SettingsPageEntry providers_page_entry() {
  ui::SettingsPageEntry page;
  page.id = "providers";
  page.title = "Providers";
  page.icon = "icons/bot.svg";
  page.place = 40;
  page.content_width = 1024;
  page.search = {
      {.id = "providers", .title = "Providers", .keywords = "agents cli claude pi jcode sign in install subscription instances authentication api key models configuration binary path config directory arguments environment variables display name accent color custom favorite hidden auto compact", .order = 580},
      {.id = "provider-health-check-interval", .title = "Health check interval", .keywords = "refresh availability versions auth state models background probes seconds off", .order = 600},
  };
  page.commands = {{.label = "Providers", .section = "Providers", .order = 250}};
  page.make = [](const modules::ModuleHost& pool) -> std::unique_ptr<ui::SettingsPage> {
    ProvidersServices services;
    services.settings = pool.find<settings::SettingsService>();
    services.catalog = pool.find<catalog::Catalog>();
    return std::make_unique<ProvidersSettingsPage>(std::move(services));
  };
  return page;
}

int settings_update_count(const std::vector<catalog::CatalogEntry>& entries) {
  int n = 0;
  for (const catalog::CatalogEntry& entry : entries)
    if (update_available(entry)) ++n;
  return n;
}

QString update_badge(int updates) {
  if (updates <= 0) return {};
  return QString::number(updates) + (updates == 1 ? QStringLiteral(" update") : QStringLiteral(" updates"));
}

}  // namespace qc::providers
