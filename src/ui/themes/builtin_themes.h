#pragma once
// The table of built-in editor colour schemes and their derivation into full palettes.
#include <span>
#include <string_view>

#include "ui/themes/palette.h"

namespace qc::themes {

// One row of the table; every colour is a "#rrggbb" text.
struct BuiltinTheme {
  std::string_view id;    // stored in the light_theme / dark_theme settings
  std::string_view name;  // display text
  std::string_view background, background_alt, foreground, foreground_muted, accent;
  std::string_view success, danger, warning, info;
  std::string_view orange, pink, teal, purple, blue, indigo;
  bool dark = false;
};

// The 21 rows in order: 14 dark, then 7 light.
std::span<const BuiltinTheme> builtin_themes();

// Turns a row into a new palette. Colour texts that do not parse read as transparent black.
metal::Palette derive_palette(const BuiltinTheme& row);

}  // namespace qc::themes
