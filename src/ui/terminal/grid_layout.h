#pragma once
// One walk over a terminal's visible cells, turned into what is drawn: per line the background
// rectangles and the text runs (adjacent cells merged as far as their looks allow), and the cursor
// when it is drawn apart from its cell.

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/terminal_colors.h"
#include "terminal/terminal_core.h"

namespace qc::ui {

struct RectRun {
  terminal::Rgba color;
  int column = 0;
  int columns = 0;
  friend bool operator==(const RectRun&, const RectRun&) = default;
};

struct TextRun {
  std::string text;  // UTF-8
  int column = 0;
  int columns = 0;
  terminal::Rgba foreground;
  bool wide = false;  // one double-width character
  bool bold = false, italic = false, underline = false, strike = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct LineLayout {
  std::vector<RectRun> rects;
  std::vector<TextRun> runs;
  friend bool operator==(const LineLayout&, const LineLayout&) = default;
};

struct GridLayout {
  std::vector<LineLayout> lines;  // top to bottom
  int cursor_line = 0, cursor_column = 0;  // viewport coordinates
  int cursor_columns = 1;                  // 2 on a double-width character
  terminal::CursorShape cursor = terminal::CursorShape::None;
  terminal::TerminalColors colors;  // what the walk drew with
};

// Walks the visible window (the screen moved back by the display offset); the caller holds the
// terminal's lock. A focused block cursor is drawn inside its cell and not reported.
GridLayout layout_terminal_grid(const terminal::TerminalCore& core, bool focused,
                                const terminal::TerminalColors& colors, const terminal::TerminalPalette& palette);

// How a reported cursor is drawn: a 2 px beam or underline while focused, else a hollow cell.
enum class CursorLook : std::uint8_t { None, Beam, Underline, Hollow };
CursorLook cursor_look(terminal::CursorShape shape, bool focused);

// A rectangle the grid draws, in its logical pixels.
struct DrawnRect {
  double x = 0, y = 0, width = 0, height = 0;
  terminal::Rgba color;
  friend bool operator==(const DrawnRect&, const DrawnRect&) = default;
};
// The rectangles of a layout at a cell width and pixel ratio: the backgrounds line by line (drawn
// under the text) and the cursor's (over it). Cells are fractional, so every edge is snapped to a
// device pixel, the same edge for the cells on either side of it: neighbours meet without a seam
// of what lies behind.
struct GridRects {
  std::vector<DrawnRect> backgrounds, cursor;
};
GridRects grid_rects(const GridLayout& layout, float cell_width, double device_pixel_ratio, bool focused);

// Merges one cell into a line (the walk's step, for cells made by hand too).
void add_cell(LineLayout& line, const terminal::Cell& cell, int column, const terminal::CellPaint& paint);
// The last run loses its trailing spaces unless underlined or struck through; empty runs go.
void finish_line(LineLayout& line);

}  // namespace qc::ui
