#include "ui/themes/palette.h"
#include "core/report.h"

#include <array>
#include <cstdio>
#include <string>

namespace qc::metal {
namespace {

#define QC_COLOR_FIELD(name) \
  PaletteColorField { #name, &Palette::name }
const std::array<PaletteColorField, 51> kColorFields = {
    QC_COLOR_FIELD(window_bg),
    QC_COLOR_FIELD(panel_top),
    QC_COLOR_FIELD(panel_bottom),
    QC_COLOR_FIELD(surface_sunken),
    QC_COLOR_FIELD(well_top),
    QC_COLOR_FIELD(well_bottom),
    QC_COLOR_FIELD(text_primary),
    QC_COLOR_FIELD(text_secondary),
    QC_COLOR_FIELD(text_muted),
    QC_COLOR_FIELD(text_soft),
    QC_COLOR_FIELD(text_caption),
    QC_COLOR_FIELD(pill_ring),
    QC_COLOR_FIELD(divider),
    QC_COLOR_FIELD(divider_highlight),
    QC_COLOR_FIELD(hover_veil),
    QC_COLOR_FIELD(popover_bg),
    QC_COLOR_FIELD(shade_veil),
    QC_COLOR_FIELD(text_dim),
    QC_COLOR_FIELD(button_top),
    QC_COLOR_FIELD(button_bottom),
    QC_COLOR_FIELD(button_pressed_top),
    QC_COLOR_FIELD(button_pressed_bottom),
    QC_COLOR_FIELD(raised_top),
    QC_COLOR_FIELD(raised_bottom),
    QC_COLOR_FIELD(keycap_top),
    QC_COLOR_FIELD(keycap_bottom),
    QC_COLOR_FIELD(primary_top),
    QC_COLOR_FIELD(primary_bottom),
    QC_COLOR_FIELD(primary_pressed_top),
    QC_COLOR_FIELD(primary_pressed_bottom),
    QC_COLOR_FIELD(primary_text),
    QC_COLOR_FIELD(danger_top),
    QC_COLOR_FIELD(danger_bottom),
    QC_COLOR_FIELD(danger_pressed_top),
    QC_COLOR_FIELD(danger_pressed_bottom),
    QC_COLOR_FIELD(recess_top),
    QC_COLOR_FIELD(recess_bottom),
    QC_COLOR_FIELD(success),
    QC_COLOR_FIELD(success_text),
    QC_COLOR_FIELD(danger_text),
    QC_COLOR_FIELD(warning),
    QC_COLOR_FIELD(warning_text),
    QC_COLOR_FIELD(info_text),
    QC_COLOR_FIELD(led_off_core),
    QC_COLOR_FIELD(led_off_rim),
    QC_COLOR_FIELD(hue_orange),
    QC_COLOR_FIELD(hue_pink),
    QC_COLOR_FIELD(hue_teal),
    QC_COLOR_FIELD(hue_purple),
    QC_COLOR_FIELD(hue_blue),
    QC_COLOR_FIELD(hue_indigo),
};
#undef QC_COLOR_FIELD

#define QC_SHADOW_FIELD(name) \
  PaletteShadowField { #name, &Palette::name }
const std::array<PaletteShadowField, 12> kShadowFields = {
    QC_SHADOW_FIELD(popover_shadow), QC_SHADOW_FIELD(panel_shadow),          QC_SHADOW_FIELD(small_raised_shadow),
    QC_SHADOW_FIELD(button_shadow),  QC_SHADOW_FIELD(button_pressed_shadow), QC_SHADOW_FIELD(well_shadow),
    QC_SHADOW_FIELD(recess_shadow),  QC_SHADOW_FIELD(primary_shadow),        QC_SHADOW_FIELD(primary_pressed_shadow),
    QC_SHADOW_FIELD(danger_shadow),  QC_SHADOW_FIELD(danger_pressed_shadow), QC_SHADOW_FIELD(led_off_shadow),
};
#undef QC_SHADOW_FIELD

const char* const kDangerShadow =
    "inset 0 0 6px 1px #ffffff24, inset 1px 2px 2px -1px #ffffff52, 0 0 0 .5px #78140a4d, "
    "0 1px 2px #6e0a0024, 0 5px 12px -4px #aa1e143d";
const char* const kDangerPressedShadow = "inset 0 1px 3px #50000073, 0 0 0 .5px #6e0a008c";

// Shadow texts in field order.
const std::array<const char*, 12> kGraphiteShadows = {
    "inset 0 0 6px 2px #ffffff0e, inset 1.5px 2.5px 3px -1px #ffffff1a, inset -1px -3px 5px -2px #00000059, "
    "0 0 0 .5px #00000073, 0 1px 2px #00000038, 0 8px 18px -6px #0003, 0 26px 50px -16px #00000057, "
    "0 52px 96px -36px #0000004d",
    "inset 0 0 6px 2px #ffffff0d, inset 1.5px 2.5px 3px -1px #ffffff17, inset -1px -3px 5px -2px #0000004d, "
    "0 0 0 .5px #0006, 0 1px 2px #0003, 0 8px 18px -8px #0003, 0 22px 40px -18px #00000047",
    "inset 0 0 4px 1px #ffffff0f, inset 1px 2px 2px -1px #ffffff1f, 0 0 0 .5px #0000008c, 0 1px 2px #0000004d, "
    "0 5px 12px -4px #0000004d",
    "inset 0 0 4px 1px #ffffff0d, inset 1px 2px 2px -1px #ffffff1a, 0 0 0 .5px #0009, 0 1px 2px #0000004d, "
    "0 4px 9px -3px #0000004d",
    "inset 0 2px 5px -1px #000000a6, inset 0 0 0 .5px #00000080, inset 0 -2px 3px -2px #ffffff0d",
    "inset 1px 2px 5px -1px #0009, inset 0 0 0 .5px #0000008c, 0 .5px 0 #ffffff12",
    "inset 0 2px 6px -1px #00000080, inset 0 0 0 .5px #00000059, inset 0 -2px 4px -2px #ffffff0d",
    "inset 0 0 4px 1px #ffffffb3, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #0009, 0 1px 2px #00000059, "
    "0 5px 12px -4px #00000073",
    "inset 0 1px 3px #00000047, 0 0 0 .5px #0009",
    kDangerShadow,
    kDangerPressedShadow,
    "0 0 0 .5px #00000040",
};

const std::array<const char*, 12> kBoneShadows = {
    "inset 0 0 6px 2px #ffffffbf, inset 2px 3px 3px -1px #fffffff2, inset -1px -3px 5px -2px #6e645012, "
    "0 0 0 .5px #1816100b, 0 1px 2px #1816100d, 0 8px 18px -6px #18161014, 0 26px 50px -16px #18161021, "
    "0 52px 96px -36px #18161021",
    "inset 0 0 6px 2px #ffffffbf, inset 2px 3px 3px -1px #fffffff2, inset -1px -3px 5px -2px #6e64500f, "
    "0 0 0 .5px #1816100a, 0 1px 2px #1816100a, 0 8px 18px -8px #18161014, 0 22px 40px -18px #1816101a",
    "inset 0 0 4px 1px #ffffffd9, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #1816100d, 0 1px 2px #18161012, "
    "0 5px 12px -4px #18161017",
    "inset 0 0 4px 1px #ffffffe6, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #0000000f, 0 1px 2px #0000000f, "
    "0 4px 9px -3px #00000014",
    "inset 0 2px 5px -1px #3c372824, inset 0 0 0 .5px #00000009, inset 0 -2px 3px -2px #ffffffe6",
    "inset 1px 2px 5px -1px #3c37281c, inset 0 0 0 .5px #1816101a, 0 .5px 0 #ffffffe6",
    "inset 0 2px 6px -1px #3c372812, inset 0 0 0 .5px #00000009, inset 0 -2px 4px -2px #ffffffe6",
    "inset 0 0 5px 1px #ffffff12, inset 1px 2px 2px -1px #ffffff2e, 0 0 0 .5px #00000080, 0 1px 2px #00000026, "
    "0 5px 12px -4px #00000038",
    "inset 0 1px 3px #0009, 0 0 0 .5px #000000b3",
    kDangerShadow,
    kDangerPressedShadow,
    "inset 0 1px 1px #0003",
};

// Colour texts in field order.
const std::array<const char*, 51> kGraphiteColors = {
    "#19191b",   "#2c2c2f",   "#252527",   "#202022",   "#141415",   "#18181a",   "#f2f2f0",   "#a6a6a9",   "#939397",
    "#d6d6d8",   "#ffffff7d", "#ffffff29", "#00000073", "#ffffff09", "#ffffff0f", "#222225fa", "#ffffff0f", "#8e8e93",
    "#313134",   "#28282b",   "#18181a",   "#1c1c1e",   "#333337",   "#2a2a2d",   "#35353a",   "#2a2a2d",   "#f4f3f0",
    "#e4e3df",   "#dad9d5",   "#e3e2de",   "#1b1b1d",   "#e6594e",   "#d0433a",   "#be352c",   "#cf4238",   "#ffffff05",
    "#ffffff03", "#3fb97a",   "#5fcb93",   "#ff7a66",   "#f5bf55",   "#e7c98a",   "#8fb0ff",   "#8b8b8e",   "#4a4a4d",
    "#fb794a",   "#ed6ba2",   "#25c2c3",   "#ce76dc",   "#3e9bfa",   "#8986fa",
};

const std::array<const char*, 51> kBoneColors = {
    "#f3f3f1",   "#fcfbf9",   "#f6f5f2",   "#f0efeb",   "#e6e5e1",   "#edece8",   "#1b1b1d",   "#5c5c60",   "#6c6c6f",
    "#3a3a3d",   "#282620a6", "#28262033", "#00000013", "#ffffffcc", "#ffffffb3", "#fbfaf8fa", "#0000000d", "#8e8e93",
    "#ffffff",   "#f4f3f0",   "#e9e8e4",   "#efeeea",   "#ffffff",   "#f6f5f2",   "#ffffff",   "#f2f1ee",   "#38383c",
    "#252528",   "#1c1c1e",   "#242427",   "#ffffff",   "#e6594e",   "#d0433a",   "#be352c",   "#cf4238",   "#28262007",
    "#28262003", "#3fb97a",   "#2b7a52",   "#d8453b",   "#f5bf55",   "#9a6a12",   "#3558c9",   "#d6d5d1",   "#c9c8c4",
    "#d0560e",   "#d54487",   "#108a8b",   "#b653c5",   "#0f7ddc",   "#736aec",
};

Palette build(const std::array<const char*, 12>& shadows, const std::array<const char*, 51>& colors, bool dark) {
  Palette p;
  for (std::size_t i = 0; i < kShadowFields.size(); ++i) {
    auto list = parse_box_shadow(shadows[i]);
    if (list) {
      p.*kShadowFields[i].member = *list;
    } else {
      report_line("built-in shadow " + std::string(kShadowFields[i].name) + ": " + list.error());
    }
  }
  for (std::size_t i = 0; i < kColorFields.size(); ++i) {
    auto color = parse_hex(colors[i]);
    if (color) {
      p.*kColorFields[i].member = *color;
    } else {
      report_line("built-in colour " + std::string(kColorFields[i].name) + ": " + color.error());
    }
  }
  p.dark = dark;
  return p;
}

}  // namespace

const Palette& graphite() {
  static const Palette palette = build(kGraphiteShadows, kGraphiteColors, true);
  return palette;
}

const Palette& bone() {
  static const Palette palette = build(kBoneShadows, kBoneColors, false);
  return palette;
}

std::span<const PaletteColorField> palette_color_fields() { return kColorFields; }
std::span<const PaletteShadowField> palette_shadow_fields() { return kShadowFields; }

Hsla badge_hue(const Palette& p, std::size_t index) {
  static constexpr Hsla Palette::*kHues[6] = {&Palette::hue_orange, &Palette::hue_pink, &Palette::hue_teal,
                                              &Palette::hue_purple, &Palette::hue_blue, &Palette::hue_indigo};
  return p.*kHues[index % 6];
}

}  // namespace qc::metal
