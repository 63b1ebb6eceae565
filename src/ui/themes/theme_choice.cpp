#include "ui/themes/theme_choice.h"

#include "ui/themes/theme_list.h"

namespace qc::themes {

const metal::Palette& choose_palette(const ThemeSettings& settings, bool window_dark) {
  bool dark = window_dark;
  if (settings.theme_mode == "light")
    dark = false;
  else if (settings.theme_mode == "dark")
    dark = true;
  return find_palette(dark ? settings.dark_theme : settings.light_theme, dark);
}

}  // namespace qc::themes
