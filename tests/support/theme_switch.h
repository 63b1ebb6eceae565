#pragma once
// Puts a built-in theme in place for a view test's screenshots: "graphite" dark, "bone" light.
#include "ui/metal/theme.h"
#include "ui/themes/theme_choice.h"

namespace qc::test {

inline void set_theme(metal::ThemeState& theme, const char* id, bool dark) {
  themes::ThemeSettings settings;
  settings.theme_mode = dark ? "dark" : "light";
  (dark ? settings.dark_theme : settings.light_theme) = id;
  theme.set_settings(settings);
  theme.apply(dark);
}

}  // namespace qc::test
