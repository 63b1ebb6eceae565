#include "ui/themes/builtin_themes.h"

#include <algorithm>
#include <array>
#include <string>

namespace qc::themes {
namespace {

using metal::Hsla;
using metal::Palette;
using metal::ShadowList;

const std::array<BuiltinTheme, 21> kThemes = {{
    {"tokyo-night", "Tokyo Night", "#1a1b26", "#16161e", "#c0caf5", "#737aa2", "#7aa2f7", "#9ece6a", "#f7768e",
     "#e0af68", "#7aa2f7", "#ff9e64", "#f7768e", "#73daca", "#bb9af7", "#7aa2f7", "#9d7cd8", true},
    {"tokyo-night-storm", "Tokyo Night Storm", "#24283b", "#1f2335", "#c0caf5", "#737aa2", "#7aa2f7", "#9ece6a",
     "#f7768e", "#e0af68", "#7aa2f7", "#ff9e64", "#f7768e", "#73daca", "#bb9af7", "#7aa2f7", "#9d7cd8", true},
    {"catppuccin-mocha", "Catppuccin Mocha", "#1e1e2e", "#181825", "#cdd6f4", "#7f849c", "#cba6f7", "#a6e3a1",
     "#f38ba8", "#f9e2af", "#89b4fa", "#fab387", "#f5c2e7", "#94e2d5", "#cba6f7", "#89b4fa", "#b4befe", true},
    {"catppuccin-macchiato", "Catppuccin Macchiato", "#24273a", "#1e2030", "#cad3f5", "#8087a2", "#c6a0f6", "#a6da95",
     "#ed8796", "#eed49f", "#8aadf4", "#f5a97f", "#f5bde6", "#8bd5ca", "#c6a0f6", "#8aadf4", "#b7bdf8", true},
    {"catppuccin-frappe", "Catppuccin Frappé", "#303446", "#292c3c", "#c6d0f5", "#838ba7", "#ca9ee6", "#a6d189",
     "#e78284", "#e5c890", "#8caaee", "#ef9f76", "#f4b8e4", "#81c8be", "#ca9ee6", "#8caaee", "#babbf1", true},
    {"github-dark", "GitHub Dark", "#0d1117", "#010409", "#e6edf3", "#7d8590", "#238636", "#3fb950", "#f85149",
     "#d29922", "#4493f8", "#ffa657", "#db61a2", "#a5d6ff", "#d2a8ff", "#79c0ff", "#a371f7", true},
    {"github-dark-dimmed", "GitHub Dark Dimmed", "#22272e", "#1c2128", "#adbac7", "#768390", "#347d39", "#57ab5a",
     "#e5534b", "#c69026", "#539bf5", "#f69d50", "#c96198", "#96d0ff", "#dcbdfb", "#6cb6ff", "#986ee2", true},
    {"one-dark", "One Dark", "#282c34", "#21252b", "#abb2bf", "#7f848e", "#61afef", "#98c379", "#e06c75", "#e5c07b",
     "#61afef", "#d19a66", "#e06c75", "#56b6c2", "#c678dd", "#61afef", "#e5c07b", true},
    {"nord", "Nord", "#3b4252", "#2e3440", "#eceff4", "#616e88", "#88c0d0", "#a3be8c", "#bf616a", "#ebcb8b", "#81a1c1",
     "#d08770", "#bf616a", "#8fbcbb", "#b48ead", "#81a1c1", "#5e81ac", true},
    {"gruvbox-dark", "Gruvbox Dark", "#282828", "#1d2021", "#ebdbb2", "#a89984", "#fe8019", "#b8bb26", "#fb4934",
     "#fabd2f", "#83a598", "#fe8019", "#fb4934", "#8ec07c", "#d3869b", "#83a598", "#fabd2f", true},
    {"rose-pine", "Rosé Pine", "#1f1d2e", "#191724", "#e0def4", "#908caa", "#ebbcba", "#9ccfd8", "#eb6f92", "#f6c177",
     "#c4a7e7", "#ebbcba", "#eb6f92", "#9ccfd8", "#c4a7e7", "#31748f", "#f6c177", true},
    {"rose-pine-moon", "Rosé Pine Moon", "#2a273f", "#232136", "#e0def4", "#908caa", "#ea9a97", "#9ccfd8", "#eb6f92",
     "#f6c177", "#c4a7e7", "#ea9a97", "#eb6f92", "#9ccfd8", "#c4a7e7", "#3e8fb0", "#f6c177", true},
    {"solarized-dark", "Solarized Dark", "#002b36", "#00212b", "#93a1a1", "#586e75", "#268bd2", "#859900", "#dc322f",
     "#b58900", "#268bd2", "#cb4b16", "#d33682", "#2aa198", "#6c71c4", "#268bd2", "#b58900", true},
    {"dracula", "Dracula", "#282a36", "#21222c", "#f8f8f2", "#6272a4", "#bd93f9", "#50fa7b", "#ff5555", "#f1fa8c",
     "#8be9fd", "#ffb86c", "#ff79c6", "#8be9fd", "#bd93f9", "#50fa7b", "#f1fa8c", true},
    {"tokyo-night-day", "Tokyo Night Day", "#e1e2e7", "#d0d5e3", "#3760bf", "#6172b0", "#2e7de9", "#587539", "#f52a65",
     "#8c6c3e", "#2e7de9", "#b15c00", "#f52a65", "#118c74", "#9854f1", "#2e7de9", "#7847bd", false},
    {"catppuccin-latte", "Catppuccin Latte", "#eff1f5", "#e6e9ef", "#4c4f69", "#8c8fa1", "#8839ef", "#40a02b",
     "#d20f39", "#df8e1d", "#1e66f5", "#fe640b", "#ea76cb", "#179299", "#8839ef", "#1e66f5", "#7287fd", false},
    {"github-light", "GitHub Light", "#ffffff", "#f6f8fa", "#1f2328", "#656d76", "#1f883d", "#1a7f37", "#d1242f",
     "#9a6700", "#0969da", "#bc4c00", "#bf3989", "#1b7c83", "#8250df", "#0550ae", "#6639ba", false},
    {"one-light", "One Light", "#fafafa", "#eaeaeb", "#383a42", "#a0a1a7", "#4078f2", "#50a14f", "#e45649", "#c18401",
     "#4078f2", "#986801", "#e45649", "#0184bc", "#a626a4", "#4078f2", "#c18401", false},
    {"gruvbox-light", "Gruvbox Light", "#fbf1c7", "#f2e5bc", "#3c3836", "#7c6f64", "#af3a03", "#79740e", "#9d0006",
     "#b57614", "#076678", "#af3a03", "#9d0006", "#427b58", "#8f3f71", "#076678", "#b57614", false},
    {"rose-pine-dawn", "Rosé Pine Dawn", "#fffaf3", "#faf4ed", "#575279", "#797593", "#d7827e", "#56949f", "#b4637a",
     "#ea9d34", "#907aa9", "#d7827e", "#b4637a", "#56949f", "#907aa9", "#286983", "#ea9d34", false},
    {"solarized-light", "Solarized Light", "#fdf6e3", "#eee8d5", "#586e75", "#93a1a1", "#268bd2", "#859900", "#dc322f",
     "#b58900", "#268bd2", "#cb4b16", "#d33682", "#2aa198", "#6c71c4", "#268bd2", "#b58900", false},
}};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Hsla hex(std::string_view text) {
  auto c = metal::parse_hex(text);
  return c ? *c : Hsla{};
}

// Bone's warm layers take the theme's tint; grey layers stay as they are.
ShadowList retint(const ShadowList& base, Hsla ink) {
  ShadowList out = base;
  for (auto& layer : out) {
    if (layer.color.s > 0) {
      layer.color.h = ink.h;
      layer.color.s = ink.s;
    }
  }
  return out;
}

ShadowList shadow(const std::string& text) {
  auto list = metal::parse_box_shadow(text);
  return list ? *list : ShadowList{};
}

// The raised and pressed shadow lists of a button face in colour c.
void button_shadows(Hsla c, bool dark, ShadowList& raised, ShadowList& pressed) {
  std::array<Hsla, 5> k;
  if (dark) {
    const float alphas[5] = {0.6f, 0.35f, 0.45f, 0.35f, 0.6f};
    for (int i = 0; i < 5; ++i) k[i] = metal::with_alpha(metal::black(), alphas[i]);
  } else {
    const float la[5][2] = {{0.25f, 0.30f}, {0.22f, 0.14f}, {0.37f, 0.24f}, {0.16f, 0.45f}, {0.22f, 0.55f}};
    for (int i = 0; i < 5; ++i) k[i] = metal::hsla(c.h, c.s, la[i][0], la[i][1]);
  }
  raised = shadow("inset 0 0 6px 1px #ffffff24, inset 1px 2px 2px -1px #ffffff52, 0 0 0 .5px " + metal::hex_rgba(k[0]) +
                  ", 0 1px 2px " + metal::hex_rgba(k[1]) + ", 0 5px 12px -4px " + metal::hex_rgba(k[2]));
  pressed = shadow("inset 0 1px 3px " + metal::hex_rgba(k[3]) + ", 0 0 0 .5px " + metal::hex_rgba(k[4]));
}

}  // namespace

std::span<const BuiltinTheme> builtin_themes() { return kThemes; }

Palette derive_palette(const BuiltinTheme& row) {
  using metal::ensure_contrast;
  using metal::mix_colors;
  using metal::with_alpha;
  using metal::with_lightness;

  const bool D = row.dark;
  const Hsla bg = hex(row.background);
  const float L = bg.l;
  auto at = [&](float l) { return with_lightness(bg, l); };
  auto pick = [D](float dark, float light) { return D ? dark : light; };
  auto lift = [&](float d) { return at(clamp01(L + d)); };

  Palette p;
  // Surfaces.
  p.window_bg = hex(row.background_alt);
  p.panel_bottom = bg;
  p.panel_top = lift(pick(0.029f, 0.023f));
  p.surface_sunken = D ? at(L * 0.87f) : lift(-0.026f);
  p.well_top = D ? at(L * 0.54f) : lift(-0.067f);
  p.well_bottom = D ? at(L * 0.66f) : lift(-0.039f);
  p.button_top = lift(pick(0.049f, 0.06f));
  p.button_bottom = lift(pick(0.014f, -0.008f));
  p.button_pressed_top = D ? at(L * 0.66f) : lift(-0.057f);
  p.button_pressed_bottom = D ? at(L * 0.77f) : lift(-0.029f);
  p.raised_top = lift(pick(0.059f, 0.06f));
  p.raised_bottom = D ? lift(0.021f) : bg;
  p.keycap_top = lift(pick(0.07f, 0.06f));
  p.keycap_bottom = lift(pick(0.021f, -0.015f));

  // Texts, measured against every surface text sits on.
  const std::array<Hsla, 5> text_bgs = {p.window_bg, p.panel_top, bg, p.raised_top, p.well_top};
  p.text_primary = ensure_contrast(hex(row.foreground), text_bgs, D, 4.5f);
  p.text_muted = ensure_contrast(hex(row.foreground_muted), text_bgs, D, 3.5f);
  p.text_secondary = ensure_contrast(mix_colors(p.text_primary, p.text_muted, 0.5f), text_bgs, D, 4.5f);
  p.text_soft = mix_colors(p.text_primary, p.text_secondary, 0.4f);
  p.text_caption = with_alpha(p.text_primary, pick(0.5f, 0.65f));
  p.pill_ring = with_alpha(p.text_primary, pick(0.16f, 0.2f));
  p.text_dim = mix_colors(p.text_muted, bg, 0.2f);

  // Lines and veils.
  p.divider = with_alpha(metal::black(), pick(0.45f, 0.075f));
  p.divider_highlight = with_alpha(metal::white(), D ? std::max(0.14f - L, 0.0f) * 0.5f + 0.035f : 0.8f);
  p.hover_veil = with_alpha(metal::white(), pick(0.06f, 0.7f));
  p.popover_bg = with_alpha(D ? mix_colors(bg, at(L * 0.87f), 0.6f) : lift(0.015f), 0.98f);
  p.shade_veil = D ? with_alpha(metal::white(), 0.06f) : with_alpha(metal::black(), 0.05f);
  const Hsla ink = metal::hsla(bg.h, std::min(bg.s, 0.25f), 0.14f, 1.0f);
  p.recess_top = D ? with_alpha(metal::white(), 0.02f) : with_alpha(ink, 0.028f);
  p.recess_bottom = D ? with_alpha(metal::white(), 0.012f) : with_alpha(ink, 0.012f);

  // Primary button from the accent as it is.
  const Hsla accent = hex(row.accent);
  const float A = accent.l;
  p.primary_top = with_lightness(accent, clamp01(A + 0.04f));
  p.primary_bottom = with_lightness(accent, clamp01(A - 0.04f));
  p.primary_pressed_top = with_lightness(accent, clamp01(A - 0.1f));
  p.primary_pressed_bottom = with_lightness(accent, clamp01(A - 0.06f));
  const Hsla candidate = D ? p.window_bg : p.text_primary;
  p.primary_text = metal::contrast_ratio(metal::white(), accent) > metal::contrast_ratio(candidate, accent)
                       ? metal::white()
                       : candidate;

  // Danger buttons: dark enough for white text in every theme.
  const Hsla danger = hex(row.danger);
  const std::array<Hsla, 1> on_white = {metal::white()};
  const Hsla danger_base = ensure_contrast(danger, on_white, false, 3.5f);
  const float R = danger_base.l;
  p.danger_top = with_lightness(danger_base, clamp01(R + 0.04f));
  p.danger_bottom = with_lightness(danger_base, clamp01(R - 0.04f));
  p.danger_pressed_top = with_lightness(danger_base, clamp01(R - 0.1f));
  p.danger_pressed_bottom = with_lightness(danger_base, clamp01(R - 0.045f));

  // Status colours against the panel and the background.
  const std::array<Hsla, 2> status_bgs = {p.panel_top, bg};
  p.success = hex(row.success);
  p.success_text = ensure_contrast(p.success, status_bgs, D, 4.5f);
  p.danger_text = ensure_contrast(danger, status_bgs, D, 4.0f);
  p.warning = hex(row.warning);
  p.warning_text = ensure_contrast(p.warning, status_bgs, D, 4.5f);
  p.info_text = ensure_contrast(hex(row.info), status_bgs, D, 4.5f);
  p.hue_orange = ensure_contrast(hex(row.orange), status_bgs, D, 3.0f);
  p.hue_pink = ensure_contrast(hex(row.pink), status_bgs, D, 3.0f);
  p.hue_teal = ensure_contrast(hex(row.teal), status_bgs, D, 3.0f);
  p.hue_purple = ensure_contrast(hex(row.purple), status_bgs, D, 3.0f);
  p.hue_blue = ensure_contrast(hex(row.blue), status_bgs, D, 3.0f);
  p.hue_indigo = ensure_contrast(hex(row.indigo), status_bgs, D, 3.0f);
  p.led_off_core = D ? mix_colors(p.text_primary, bg, 0.45f) : lift(-0.13f);
  p.led_off_rim = D ? mix_colors(p.text_primary, bg, 0.8f) : lift(-0.18f);

  // Shadows.
  const Palette& base = D ? metal::graphite() : metal::bone();
  p.popover_shadow = retint(base.popover_shadow, ink);
  p.panel_shadow = retint(base.panel_shadow, ink);
  p.small_raised_shadow = retint(base.small_raised_shadow, ink);
  p.button_shadow = retint(base.button_shadow, ink);
  p.button_pressed_shadow = retint(base.button_pressed_shadow, ink);
  p.well_shadow = retint(base.well_shadow, ink);
  p.recess_shadow = retint(base.recess_shadow, ink);
  button_shadows(accent, D, p.primary_shadow, p.primary_pressed_shadow);
  button_shadows(danger_base, D, p.danger_shadow, p.danger_pressed_shadow);
  p.led_off_shadow = base.led_off_shadow;

  p.dark = D;
  return p;
}

}  // namespace qc::themes
