#pragma once
// The settings the theme, quitting and the workspace's views follow, handed on from the settings
// service now and at every change of their keys.
#include "main/quit.h"
#include "store/settings.h"
#include "ui/themes/theme_choice.h"

namespace qc {

class Workspace;

namespace metal {
class ThemeState;
}
namespace settings {
class SettingsService;
}

themes::ThemeSettings theme_settings_of(const Settings& settings);
QuitSettings quit_settings_of(const Settings& settings);

// theme_mode, light_theme, dark_theme: the theme is applied again when one changes.
void link_theme_settings(metal::ThemeState& theme, settings::SettingsService& settings);
// quit_shortcut, confirm_close.
void link_quit_settings(Quit& quit, settings::SettingsService& settings);

// Every change, with its keys, to the workspace's relay (`Workspace::settings_changed`), where
// the views over it follow the keys they read.
void link_workspace_settings(Workspace& workspace, settings::SettingsService& settings);

}  // namespace qc
