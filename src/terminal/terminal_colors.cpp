#include "terminal/terminal_colors.h"

namespace qc::terminal {

namespace {

constexpr std::string_view kLightAnsi[16] = {"#1b1b1d", "#c4372c", "#1d8152", "#9a6700", "#2f5fcf", "#9a3fae",
                                             "#0e7f80", "#6c6c6f", "#57575b", "#d9473b", "#26995f", "#b07a00",
                                             "#4a74e0", "#b052c4", "#139596", "#8e8e93"};
constexpr std::string_view kDarkAnsi[16] = {"#4a4a4f", "#ff7a66", "#5fcb93", "#e7c98a", "#8fb0ff", "#ce76dc",
                                            "#25c2c3", "#d6d6d8", "#77777c", "#ff9a8a", "#7fdcaa", "#f5d58f",
                                            "#aac4ff", "#e19aec", "#5fd7d8", "#f2f2f0"};
constexpr float kDimAlpha = 0.7f;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Rgba with_alpha(Rgba c, float alpha) {
  c.alpha = alpha;
  return c;
}

}  // namespace

std::optional<Rgba> parse_hex_color(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t v[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_digit(text[1 + 2 * i]), lo = hex_digit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgba{v[0], v[1], v[2], 1.0f};
}

TerminalPalette TerminalPalette::graphite() { return {}; }

TerminalPalette TerminalPalette::bone() {
  return {false, {0x1b, 0x1b, 0x1d}, {0xfc, 0xfb, 0xf9}, {0x35, 0x58, 0xc9}};
}

TerminalColors terminal_colors(const TerminalPalette& palette) {
  return {palette.text, palette.surface, palette.text, with_alpha(palette.blue, 0.3f)};
}

TerminalColors terminal_colors(const TerminalPalette& palette, const ColorOverrides& overrides) {
  TerminalColors colors = terminal_colors(palette);
  if (const auto& fg = overrides[kForegroundIndex]) colors.foreground = colors.cursor = *fg;
  if (const auto& bg = overrides[kBackgroundIndex]) colors.background = *bg;
  return colors;
}

Rgba ansi_color(int index, bool dark) { return *parse_hex_color((dark ? kDarkAnsi : kLightAnsi)[index & 15]); }

Rgba terminal_color(int index, const TerminalPalette& palette) {
  if (index < 0) return palette.surface;
  if (index < 16) return ansi_color(index, palette.dark);
  if (index < 232) {
    const int i = index - 16;
    auto level = [](int v) { return static_cast<std::uint8_t>(v == 0 ? 0 : 55 + 40 * v); };
    return {level(i / 36), level((i / 6) % 6), level(i % 6), 1.0f};
  }
  if (index < 256) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey, 1.0f};
  }
  return index == 256 ? palette.text : palette.surface;
}

std::optional<Rgba> cell_color(const CellColor& color, const TerminalColors& colors, const ColorOverrides& overrides,
                               const TerminalPalette& palette) {
  auto indexed = [&](int i) { return overrides[i].value_or(terminal_color(i, palette)); };
  switch (color.kind) {
    case CellColor::Kind::Rgb:
      return Rgba{color.r, color.g, color.b, 1.0f};
    case CellColor::Kind::Indexed:
      return indexed(color.value & 0xff);
    case CellColor::Kind::Named:
      break;
  }
  const auto v = color.value;
  if (v < 16) return indexed(v);
  const auto dim_black = static_cast<std::uint16_t>(NamedColor::DimBlack);
  if (v >= dim_black && v < dim_black + 8) return with_alpha(ansi_color(v - dim_black, palette.dark), kDimAlpha);
  switch (static_cast<NamedColor>(v)) {
    case NamedColor::Foreground:
    case NamedColor::BrightForeground:
      return colors.foreground;
    case NamedColor::Background:
      return std::nullopt;
    case NamedColor::Cursor:
      return colors.cursor;
    case NamedColor::DimForeground:
      return with_alpha(colors.foreground, kDimAlpha);
    default:
      return colors.foreground;
  }
}

CellPaint paint_cell(const CellStyle& style, const TerminalColors& colors, const ColorOverrides& overrides,
                     const TerminalPalette& palette) {
  CellColor fg_value = style.fg;
  const bool basic = (fg_value.kind == CellColor::Kind::Named || fg_value.kind == CellColor::Kind::Indexed) &&
                     fg_value.value < 8;
  if (style.bold && basic) fg_value = CellColor::indexed(static_cast<std::uint8_t>(fg_value.value + 8));
  Rgba fg = cell_color(fg_value, colors, overrides, palette).value_or(colors.foreground);
  std::optional<Rgba> bg = cell_color(style.bg, colors, overrides, palette);
  if (style.dim) fg.alpha *= kDimAlpha;
  if (style.inverse) {
    const Rgba new_fg = bg.value_or(colors.background);
    bg = fg;
    fg = new_fg;
  }
  return {fg, bg};
}

}  // namespace qc::terminal
