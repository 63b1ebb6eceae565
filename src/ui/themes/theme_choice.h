#pragma once
// Which palette the theme settings and the window's appearance call for.
#include <string>

#include "ui/themes/palette.h"

namespace qc::themes {

// Plain copies of the settings light_theme, theme_mode and dark_theme.
struct ThemeSettings {
  std::string light_theme = "bone";
  std::string theme_mode = "system";  // "light", "dark" or "system"
  std::string dark_theme = "graphite";
};

// "light" looks up (light_theme, light), "dark" (dark_theme, dark), anything else follows the
// window. Returns one of the process-wide palettes: compare the result by address to tell
// whether the installed palette must change.
const metal::Palette& choose_palette(const ThemeSettings& settings, bool window_dark);

}  // namespace qc::themes
