#include "main/settings_links.h"

#include "settings/settings_service.h"
#include "ui/metal/theme.h"
#include "workspace/workspace.h"

namespace qc {

themes::ThemeSettings theme_settings_of(const Settings& s) {
  return {s.light_theme, std::string(to_text(s.theme_mode)), s.dark_theme};
}

QuitSettings quit_settings_of(const Settings& s) { return {std::string(to_text(s.quit_shortcut)), s.confirm_close}; }

void link_theme_settings(metal::ThemeState& theme, settings::SettingsService& settings) {
  theme.set_settings(theme_settings_of(settings.snapshot()));
  settings.follow(&theme, {"theme_mode", "light_theme", "dark_theme"}, [&theme, &settings](const QStringList&) {
    theme.set_settings(theme_settings_of(settings.snapshot()));
  });
}

void link_quit_settings(Quit& quit, settings::SettingsService& settings) {
  quit.set_settings(quit_settings_of(settings.snapshot()));
  settings.follow(&quit, {"quit_shortcut", "confirm_close"},
                  [&quit, &settings](const QStringList&) { quit.set_settings(quit_settings_of(settings.snapshot())); });
}

void link_workspace_settings(Workspace& workspace, settings::SettingsService& settings) {
  QObject::connect(&settings, &settings::SettingsService::changed, &workspace, &Workspace::settings_changed);
}

}  // namespace qc
