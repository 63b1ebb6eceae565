#include "main/settings_links.h"

#include "catalog/catalog.h"
#include "settings/settings_service.h"
#include "ui/metal/theme.h"

namespace qc {

themes::ThemeSettings theme_settings_of(const Settings& s) {
  return {s.light_theme, std::string(to_text(s.theme_mode)), s.dark_theme};
}

QuitSettings quit_settings_of(const Settings& s) { return {std::string(to_text(s.quit_shortcut)), s.confirm_close}; }

void link_theme_settings(metal::ThemeState& theme, settings::SettingsService& settings) {
  theme.set_settings(theme_settings_of(settings.snapshot()));
  QObject::connect(&settings, &settings::SettingsService::changed, &theme,
                   [&theme, &settings](const QStringList& keys) {
                     if (settings::any_key_of(keys, {"theme_mode", "light_theme", "dark_theme"}))
                       theme.set_settings(theme_settings_of(settings.snapshot()));
                   });
}

void link_quit_settings(Quit& quit, settings::SettingsService& settings) {
  quit.set_settings(quit_settings_of(settings.snapshot()));
  QObject::connect(&settings, &settings::SettingsService::changed, &quit, [&quit, &settings](const QStringList& keys) {
    if (settings::any_key_of(keys, {"quit_shortcut", "confirm_close"}))
      quit.set_settings(quit_settings_of(settings.snapshot()));
  });
}

void link_catalog_settings(catalog::Catalog& catalog, settings::SettingsService& settings) {
  QObject::connect(&settings, &settings::SettingsService::changed, &catalog, [&catalog](const QStringList& keys) {
    if (settings::any_key_of(keys, {"providers"})) catalog.sync_providers_from_settings();
    if (settings::any_key_of(keys, {"model_order"})) catalog.rebuild_model_lists();
  });
}

}  // namespace qc
