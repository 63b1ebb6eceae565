// The walk over the visible cells: what each line draws (rectangles and text runs) for the
// program's output, the selection and the cursor, and the line images drawn from it.
#include "ui/terminal/grid_layout.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

#include "terminal/terminal_core.h"
#include "ui/terminal/line_raster.h"
#include "ui/terminal/terminal_palette.h"
#include "ui/themes/palette.h"

namespace qc::ui {
namespace {

using terminal::CursorShape;
using terminal::Rgba;
using terminal::TerminalCore;

const terminal::TerminalPalette kDark = terminal::TerminalPalette::graphite();
const terminal::TerminalColors kColors = terminal::terminal_colors(kDark);

Rgba hex(const char* h) { return *terminal::parse_hex_color(h); }

GridLayout layout_of(const std::string& output, bool focused = true, int columns = 20, int lines = 3) {
  TerminalCore core(columns, lines);
  core.set_palette(kDark);
  core.feed(output);
  return layout_terminal_grid(core, focused, kColors, kDark);
}

TEST(GridLayout, RunsAndRectanglesOfTheProgramsOutput) {
  struct Row {
    const char* what;
    std::string output;
    std::vector<TextRun> runs;     // of line 0
    std::vector<RectRun> rects;    // of line 0
  };
  const Rgba fg = kColors.foreground, bg = kColors.background;
  const Row rows[] = {
      {"plain text is one run, its trailing spaces dropped", "ab cd   \x1b[H",
       {{"ab cd", 0, 5, fg}}, {}},
      {"bold in a basic colour takes the bright entry", "\x1b[1;31mred\x1b[0m\x1b[H",
       {{"red", 0, 3, hex("#ff9a8a"), false, true}}, {}},
      {"bold in a direct colour keeps it", "\x1b[1;38;2;1;2;3mx\x1b[0m\x1b[H",
       {{"x", 0, 1, Rgba{1, 2, 3}, false, true}}, {}},
      {"inverse video: the surface as text on the text colour", "a\x1b[7mbc\x1b[0m\x1b[H",
       {{"a", 0, 1, fg}, {"bc", 1, 2, bg}}, {{fg, 1, 2}}},
      {"backgrounds of one colour side by side are one rectangle", "\x1b[41mab\x1b[42mc\x1b[41md\x1b[0m\x1b[H",
       {{"abcd", 0, 4, fg}}, {{hex("#ff7a66"), 0, 2}, {hex("#5fcb93"), 2, 1}, {hex("#ff7a66"), 3, 1}}},
      {"a wide character is a run of its own over two columns", "a\xe4\xb8\xad" "b\x1b[H",
       {{"a", 0, 1, fg}, {"\xe4\xb8\xad", 1, 2, fg, true}, {"b", 3, 1, fg}}, {}},
      {"an underlined last run keeps its spaces", "a\x1b[4m  \x1b[0m\x1b[H",
       {{"a", 0, 1, fg}, {"  ", 1, 2, fg, false, false, false, true}}, {}},
      {"a combining mark stays on its cell", "e\xcc\x81x\x1b[H", {{"e\xcc\x81x", 0, 2, fg}}, {}},
      {"a tab's cells are spaces", "a\tb\x1b[H", {{"a       b", 0, 9, fg}}, {}},
      {"faint text at 70 %", "a\x1b[2mb\x1b[0m\x1b[H",
       {{"a", 0, 1, fg}, {"b", 1, 1, Rgba{fg.r, fg.g, fg.b, 0.7f}}}, {}},
      {"faint in a colour too", "\x1b[2;31mr\x1b[0m\x1b[H", {{"r", 0, 1, Rgba{0xff, 0x7a, 0x66, 0.7f}}}, {}},
      {"concealed text is spaces, its background drawn", "a\x1b[8;41mbc\x1b[0md\x1b[H",
       {{"a  d", 0, 4, fg}}, {{hex("#ff7a66"), 1, 2}}},
      {"the colon form's colours", "\x1b[38:2::255:0:255;48:2::0:0:255mm\x1b[0m\x1b[H",
       {{"m", 0, 1, Rgba{255, 0, 255}}}, {{Rgba{0, 0, 255}, 0, 1}}},
      {"italic, struck through and indexed colours split runs",
       "\x1b[3mi\x1b[23;9ms\x1b[29;38;5;196mr\x1b[0m\x1b[H",
       {{"i", 0, 1, fg, false, false, true}, {"s", 1, 1, fg, false, false, false, false, true},
        {"r", 2, 1, Rgba{255, 0, 0}}},
       {}},
  };
  for (const auto& r : rows) {
    const GridLayout g = layout_of(r.output, false);  // the cursor apart from the cells
    ASSERT_EQ(g.lines.size(), 3u) << r.what;
    EXPECT_EQ(g.lines[0].runs, r.runs) << r.what;
    EXPECT_EQ(g.lines[0].rects, r.rects) << r.what;
  }
}

TEST(GridLayout, CursorsByFocusAndShape) {
  // Focused block: drawn inside its cell (inverted), not reported.
  GridLayout g = layout_of("ab", true);
  EXPECT_EQ(g.cursor, CursorShape::None);
  ASSERT_EQ(g.lines[0].rects.size(), 1u);
  EXPECT_EQ(g.lines[0].rects[0], (RectRun{kColors.cursor, 2, 1}));
  EXPECT_EQ(cursor_look(CursorShape::Block, true), CursorLook::Hollow);  // not drawn apart when focused
  // Unfocused: reported at its cell and drawn hollow whatever the shape.
  g = layout_of("ab", false);
  EXPECT_EQ(g.cursor, CursorShape::Block);
  EXPECT_EQ(g.cursor_column, 2);
  EXPECT_EQ(cursor_look(g.cursor, false), CursorLook::Hollow);
  EXPECT_TRUE(g.lines[0].rects.empty());
  g = layout_of("ab\x1b[6 q", true);  // a beam
  EXPECT_EQ(g.cursor, CursorShape::Beam);
  EXPECT_EQ(cursor_look(g.cursor, true), CursorLook::Beam);
  EXPECT_EQ(cursor_look(g.cursor, false), CursorLook::Hollow);
  g = layout_of("\x1b[4 q", true);
  EXPECT_EQ(cursor_look(g.cursor, true), CursorLook::Underline);
  g = layout_of("ab\x1b[?25l", false);  // hidden
  EXPECT_EQ(g.cursor, CursorShape::None);
  // On the spacer half of a wide character it stands on the character, and covers both cells.
  g = layout_of("\xe4\xb8\xad\x1b[1;2H", false);
  EXPECT_EQ(g.cursor_column, 0);
  EXPECT_EQ(g.cursor_columns, 2);
  g = layout_of("\xe4\xb8\xad\x1b[1;1H", false);
  EXPECT_EQ(g.cursor_columns, 2);
  g = layout_of("\xe4\xb8\xad", false);  // after it: one cell
  EXPECT_EQ(g.cursor_columns, 1);

  // Scrolled back past it: not drawn.
  TerminalCore core(10, 2);
  core.feed("1\r\n2\r\n3\r\n4");
  g = layout_terminal_grid(core, false, kColors, kDark);
  EXPECT_EQ(g.cursor_line, 1);
  core.scroll_lines(1);
  g = layout_terminal_grid(core, false, kColors, kDark);
  EXPECT_EQ(g.lines[0].runs[0].text, "2");
  EXPECT_EQ(g.cursor, CursorShape::None);
}

TEST(GridLayout, DrawnRectanglesMeetOnDevicePixelsAndTheCursorCoversItsCharacter) {
  // Backgrounds of three colours side by side on two lines, at fractional cell widths and ratios.
  GridLayout g = layout_of("\x1b[41mab\x1b[42mc\x1b[44md\x1b[41m \x1b[42m \r\n\x1b[41mab\x1b[42mc\x1b[0m", false);
  ASSERT_EQ(g.lines[0].rects.size(), 5u);
  for (const float cw : {7.2f, 7.8f, 8.0f}) {
    for (const double dpr : {1.0, 1.25, 1.5, 2.0}) {
      const std::string at = "cell width " + std::to_string(cw) + ", ratio " + std::to_string(dpr);
      const GridRects drawn = grid_rects(g, cw, dpr, false);
      ASSERT_EQ(drawn.backgrounds.size(), 7u) << at;
      auto on_pixel = [dpr](double v) { return std::abs(v * dpr - std::round(v * dpr)) < 1e-9; };
      for (std::size_t i = 0; i < drawn.backgrounds.size(); ++i) {
        const DrawnRect& r = drawn.backgrounds[i];
        EXPECT_TRUE(on_pixel(r.x) && on_pixel(r.x + r.width) && on_pixel(r.y) && on_pixel(r.y + r.height))
            << at << ", rectangle " << i;
        // Within half a device pixel of its cells.
        EXPECT_NEAR(r.width, g.lines[r.y > 0 ? 1 : 0].rects[r.y > 0 ? i - 5 : i].columns * cw, 1 / dpr) << at;
      }
      for (std::size_t i = 0; i + 1 < 5; ++i)  // neighbours share their edge
        EXPECT_DOUBLE_EQ(drawn.backgrounds[i].x + drawn.backgrounds[i].width, drawn.backgrounds[i + 1].x)
            << at << ", after " << i;
      EXPECT_DOUBLE_EQ(drawn.backgrounds[0].y + drawn.backgrounds[0].height, drawn.backgrounds[5].y) << at;
      EXPECT_DOUBLE_EQ(drawn.backgrounds[0].x, drawn.backgrounds[5].x) << at;
    }
  }

  // The cursor's rectangles: a hollow cell, two cells on a wide character; its edges on pixels.
  struct Row {
    const char* what;
    std::string output;
    bool focused;
    std::size_t count;
    double width;  // of the first rectangle, in cells
  };
  const float cw = 7.2f;
  const Row rows[] = {
      {"hollow", "ab", false, 4, 1},
      {"hollow on a wide character", "\xe4\xb8\xad\x1b[1;2H", false, 4, 2},
      {"underline on a wide character", "\xe4\xb8\xad\x1b[1;1H\x1b[4 q", true, 1, 2},
      {"a beam stays 2 px", "\xe4\xb8\xad\x1b[1;1H\x1b[6 q", true, 1, 2 / cw},
      {"a focused block is inside its cell", "ab", true, 0, 0},
  };
  for (const auto& r : rows) {
    g = layout_of(r.output, r.focused);
    const GridRects drawn = grid_rects(g, cw, 1.0, r.focused);
    ASSERT_EQ(drawn.cursor.size(), r.count) << r.what;
    if (r.count == 0) continue;
    EXPECT_NEAR(drawn.cursor[0].width, r.width * cw, 1.0) << r.what;  // within a pixel
    if (r.count == 4) {  // the right edge ends where the top does
      EXPECT_DOUBLE_EQ(drawn.cursor[3].x + drawn.cursor[3].width, drawn.cursor[0].x + drawn.cursor[0].width) << r.what;
    }
  }
}

TEST(GridLayout, SelectionsColourTheirCells) {
  TerminalCore core(10, 3);
  core.feed("abcdefghij\r\nklmnopqrst\r\nuv");
  const Rgba sel = kColors.selection;
  // A simple selection from its start column on the first line to its end column on the last.
  core.start_selection(terminal::SelectionType::Simple, {0, 8}, terminal::Side::Left);
  core.update_selection({1, 1}, terminal::Side::Right);
  GridLayout g = layout_terminal_grid(core, false, kColors, kDark);
  EXPECT_EQ(g.lines[0].rects, (std::vector<RectRun>{{sel, 8, 2}}));
  EXPECT_EQ(g.lines[1].rects, (std::vector<RectRun>{{sel, 0, 2}}));
  EXPECT_TRUE(g.lines[2].rects.empty());
  // A block: the same columns on every line.
  core.start_selection(terminal::SelectionType::Block, {0, 2}, terminal::Side::Left);
  core.update_selection({2, 3}, terminal::Side::Right);
  g = layout_terminal_grid(core, false, kColors, kDark);
  for (int line = 0; line < 3; ++line) EXPECT_EQ(g.lines[line].rects, (std::vector<RectRun>{{sel, 2, 2}})) << line;
}

TEST(GridLayout, LineImagesPutEachCharacterOnItsColumn) {
  const float cw = 8;
  LineRaster raster(cw, 1.0);
  LineLayout line;
  line.runs = {{"ab", 2, 2, Rgba{255, 255, 255}}, {"\xe4\xb8\xad", 4, 2, Rgba{255, 255, 255}, true}, {"c", 6, 1, Rgba{255, 0, 0}}};
  const LineRaster::Raster r = raster.rasterize(line);
  ASSERT_FALSE(r.image.isNull());
  // The image covers the runs with a cell of room on each side.
  EXPECT_FLOAT_EQ(r.x, 2 * cw - cw);
  EXPECT_FLOAT_EQ(r.width, 7 * cw + cw - r.x);
  auto inked = [&](int column) {
    int ink = 0;
    for (int y = 0; y < r.image.height(); ++y)
      for (int x = static_cast<int>(column * cw - r.x); x < static_cast<int>((column + 1) * cw - r.x); ++x)
        ink += qAlpha(r.image.pixel(x, y)) > 64;
    return ink;
  };
  for (int c : {2, 3, 6}) EXPECT_GT(inked(c), 3) << "column " << c;
  EXPECT_EQ(inked(7), 0);
  // The red "c" is red.
  bool red = false;
  for (int y = 0; y < r.image.height(); ++y)
    for (int x = static_cast<int>(6 * cw - r.x); x < static_cast<int>(7 * cw - r.x); ++x) {
      const QRgb p = r.image.pixel(x, y);
      red = red || (qAlpha(p) > 128 && qRed(p) > 128 && qGreen(p) < 64);
    }
  EXPECT_TRUE(red);
  // Equal lines rasterise alike; another colour does not.
  LineLayout other = line;
  EXPECT_EQ(raster.key(other), raster.key(line));
  other.runs[2].foreground = Rgba{0, 255, 0};
  EXPECT_NE(raster.key(other), raster.key(line));
  EXPECT_TRUE(raster.rasterize(LineLayout{}).image.isNull());
}

TEST(GridLayout, BoldIsDrawnHeavierThanTheFacesShipped) {
  // Only Regular and Medium are shipped: bold must not be just the Medium face.
  const float cw = 7.2f;
  LineRaster raster(cw, 1.0);
  auto ink = [&](bool bold, int weight) {
    LineLayout line;
    line.runs = {{"mwHMe#@0", 0, 8, Rgba{255, 255, 255}, false, bold}};
    QImage image;
    if (weight == 0) {
      image = raster.rasterize(line).image;
    } else {
      // The face itself, drawn by the text system at that weight.
      image = QImage(100, 17, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      QFont f(QStringLiteral("Geist Mono"));
      f.setPixelSize(12);
      f.setWeight(static_cast<QFont::Weight>(weight));
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QPointF(0, raster.baseline()), QString::fromLatin1("mwHMe#@0"));
    }
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
    return sum;
  };
  const double regular = ink(false, 0), bold = ink(true, 0), medium = ink(false, QFont::Medium);
  ASSERT_GT(regular, 0);
  ASSERT_GT(medium, regular);  // the Medium face is there
  EXPECT_TRUE(raster.synthetic_bold());
  // Weight 700 lies as far above Medium as Medium above Regular, and more.
  EXPECT_GT(bold - medium, medium - regular) << "regular " << regular << ", medium " << medium << ", bold " << bold;
}

TEST(GridLayout, PaletteColoursForTheTerminal) {
  const auto dark = terminal_palette(metal::graphite());
  EXPECT_TRUE(dark.dark);
  EXPECT_EQ(dark.text, hex("#f2f2f0"));
  EXPECT_EQ(dark.surface, hex("#252527"));
  EXPECT_EQ(dark.blue, hex("#8fb0ff"));
  const auto light = terminal_palette(metal::bone());
  EXPECT_FALSE(light.dark);
  EXPECT_EQ(light.text, hex("#1b1b1d"));
  EXPECT_EQ(light.surface, hex("#fcfbf9"));
  EXPECT_EQ(light.blue, hex("#3558c9"));
  EXPECT_EQ(ended_message_color(metal::graphite()), QColor("#ff7a66"));
  EXPECT_EQ(ended_message_color(metal::bone()), QColor("#d8453b"));
}

}  // namespace
}  // namespace qc::ui
