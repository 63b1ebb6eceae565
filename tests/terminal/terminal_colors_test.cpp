#include "terminal/terminal_colors.h"

#include <gtest/gtest.h>

namespace qc::terminal {
namespace {

Rgba hex(const char* h) { return *parse_hex_color(h); }

TEST(TerminalColors, TheModelOf256ColoursAndTheSlotsAbove) {
  const auto dark = TerminalPalette::graphite(), light = TerminalPalette::bone();
  struct Row {
    int index;
    const TerminalPalette& palette;
    Rgba want;
  };
  const Row rows[] = {
      {0, light, hex("#1b1b1d")},  {1, dark, hex("#ff7a66")},  {9, light, hex("#d9473b")},
      {15, dark, hex("#f2f2f0")},  {16, dark, {0, 0, 0}},      {17, dark, {0, 0, 95}},
      {21, dark, {0, 0, 255}},     {196, dark, {255, 0, 0}},   {231, light, {255, 255, 255}},
      {232, dark, {8, 8, 8}},      {255, dark, {238, 238, 238}}, {256, dark, hex("#f2f2f0")},
      {256, light, hex("#1b1b1d")}, {257, dark, hex("#252527")}, {300, light, hex("#fcfbf9")},
  };
  for (const auto& r : rows) EXPECT_EQ(terminal_color(r.index, r.palette), r.want) << r.index;
  const auto colors = terminal_colors(light);
  EXPECT_EQ(colors.selection, (Rgba{0x35, 0x58, 0xc9, 0.3f}));
  EXPECT_EQ(colors.background, hex("#fcfbf9"));
}

TEST(TerminalColors, CellColoursWithNamesAndOverrides) {
  const auto palette = TerminalPalette::graphite();
  const auto colors = terminal_colors(palette);
  ColorOverrides overrides{};
  EXPECT_EQ(cell_color(CellColor::named(NamedColor::Background), colors, overrides, palette), std::nullopt);
  EXPECT_EQ(cell_color(CellColor::named(NamedColor::BrightForeground), colors, overrides, palette), colors.foreground);
  EXPECT_EQ(cell_color(CellColor::named(NamedColor::DimForeground), colors, overrides, palette),
            (Rgba{0xf2, 0xf2, 0xf0, 0.7f}));
  EXPECT_EQ(cell_color(CellColor::named(static_cast<NamedColor>(static_cast<int>(NamedColor::DimBlack) + 1)), colors,
                       overrides, palette),
            (Rgba{0xff, 0x7a, 0x66, 0.7f}));
  EXPECT_EQ(cell_color(CellColor::rgb(1, 2, 3), colors, overrides, palette), (Rgba{1, 2, 3}));
  overrides[4] = Rgba{10, 20, 30};
  // An override changes indexed 4 and the named blue alike.
  EXPECT_EQ(cell_color(CellColor::indexed(4), colors, overrides, palette), (Rgba{10, 20, 30}));
  EXPECT_EQ(cell_color(CellColor::named(static_cast<NamedColor>(4)), colors, overrides, palette), (Rgba{10, 20, 30}));
  overrides[4].reset();
  EXPECT_EQ(cell_color(CellColor::indexed(4), colors, overrides, palette), hex("#8fb0ff"));
}

TEST(TerminalColors, BoldBrightDimAndInverseOnHandMadeCells) {
  const auto palette = TerminalPalette::graphite();
  const auto colors = terminal_colors(palette);
  const ColorOverrides none{};
  CellStyle bold_red;
  bold_red.fg = CellColor::indexed(1);
  bold_red.bold = true;
  EXPECT_EQ(paint_cell(bold_red, colors, none, palette).foreground, ansi_color(9, true));
  CellStyle bold_rgb;
  bold_rgb.fg = CellColor::rgb(1, 2, 3);
  bold_rgb.bold = true;
  EXPECT_EQ(paint_cell(bold_rgb, colors, none, palette).foreground, (Rgba{1, 2, 3}));
  CellStyle inverse;
  inverse.inverse = true;
  const auto inv = paint_cell(inverse, colors, none, palette);
  EXPECT_EQ(inv.foreground, colors.background);  // the surface as text on the text colour
  EXPECT_EQ(inv.background, colors.foreground);
  CellStyle dim;  // no program can make one here; drawn plain if it could, but the rule holds
  dim.dim = true;
  EXPECT_EQ(paint_cell(dim, colors, none, palette).foreground, (Rgba{0xf2, 0xf2, 0xf0, 0.7f}));
  CellStyle plain;
  EXPECT_EQ(paint_cell(plain, colors, none, palette).background, std::nullopt);
}

}  // namespace
}  // namespace qc::terminal
