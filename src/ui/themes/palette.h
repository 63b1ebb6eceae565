#pragma once
// The colour set every view draws with, and the two built-in palettes.
//
// A palette is built once and never changed or freed; holders keep a reference, and two
// palettes are the same only when they are the same object.
#include <span>
#include <string_view>

#include "ui/themes/color.h"
#include "ui/themes/shadow.h"

namespace qc::metal {

struct Palette {
  // Shadow lists.
  ShadowList popover_shadow;          // popover and menu surfaces
  ShadowList panel_shadow;            // raised panels
  ShadowList small_raised_shadow;     // keycaps, the toggle knob
  ShadowList button_shadow;           // default button, raised
  ShadowList button_pressed_shadow;   // default button pressed; toggle track when on
  ShadowList well_shadow;             // input wells, segmented track, toggle track when off
  ShadowList recess_shadow;           // recessed areas
  ShadowList primary_shadow;          // primary button, raised
  ShadowList primary_pressed_shadow;  // primary button, pressed
  ShadowList danger_shadow;           // danger button, raised
  ShadowList danger_pressed_shadow;   // danger button, pressed
  ShadowList led_off_shadow;          // status light when off

  // Colours.
  Hsla window_bg;
  Hsla panel_top;
  Hsla panel_bottom;
  Hsla surface_sunken;
  Hsla well_top;
  Hsla well_bottom;
  Hsla text_primary;
  Hsla text_secondary;
  Hsla text_muted;
  Hsla text_soft;
  Hsla text_caption;
  Hsla pill_ring;
  Hsla divider;
  Hsla divider_highlight;
  Hsla hover_veil;
  Hsla popover_bg;
  Hsla shade_veil;
  Hsla text_dim;
  Hsla button_top;
  Hsla button_bottom;
  Hsla button_pressed_top;
  Hsla button_pressed_bottom;
  Hsla raised_top;
  Hsla raised_bottom;
  Hsla keycap_top;
  Hsla keycap_bottom;
  Hsla primary_top;
  Hsla primary_bottom;
  Hsla primary_pressed_top;
  Hsla primary_pressed_bottom;
  Hsla primary_text;
  Hsla danger_top;
  Hsla danger_bottom;
  Hsla danger_pressed_top;
  Hsla danger_pressed_bottom;
  Hsla recess_top;
  Hsla recess_bottom;
  Hsla success;
  Hsla success_text;
  Hsla danger_text;
  Hsla warning;
  Hsla warning_text;
  Hsla info_text;
  Hsla led_off_core;
  Hsla led_off_rim;
  Hsla hue_orange;  // the six badge hues, picked by index in this order
  Hsla hue_pink;
  Hsla hue_teal;
  Hsla hue_purple;
  Hsla hue_blue;
  Hsla hue_indigo;

  bool dark = false;

  // Palettes are shared by reference, never copied by accident.
  Palette() = default;
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;
  Palette(Palette&&) = default;
  Palette& operator=(Palette&&) = default;
};

// The built-in dark "Graphite" and light "Bone"; built once per process on first use
// (safe from several threads), alive until exit.
const Palette& graphite();
const Palette& bone();

// Field tables in record order, for code that walks every field by name
// (exposing the palette to QML, tests).
struct PaletteColorField {
  std::string_view name;
  Hsla Palette::*member;
};
struct PaletteShadowField {
  std::string_view name;
  ShadowList Palette::*member;
};
std::span<const PaletteColorField> palette_color_fields();    // 51 entries
std::span<const PaletteShadowField> palette_shadow_fields();  // 12 entries

// The six badge hues in order; `index` is taken modulo 6.
Hsla badge_hue(const Palette& p, std::size_t index);

}  // namespace qc::metal
