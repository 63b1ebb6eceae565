#include "ui/terminal/grid_layout.h"

#include <cmath>

#include "ui/terminal/terminal_view.h"

namespace qc::ui {

namespace {
constexpr float kHollowCursorAlpha = 0.7f;
}  // namespace

using terminal::CellPaint;
using terminal::CursorShape;

void add_cell(LineLayout& line, const terminal::Cell& cell, int column, const CellPaint& paint) {
  const int columns = cell.width == 2 ? 2 : 1;
  if (paint.background) {
    if (!line.rects.empty() && line.rects.back().color == *paint.background &&
        line.rects.back().column + line.rects.back().columns == column) {
      line.rects.back().columns += columns;
    } else {
      line.rects.push_back({*paint.background, column, columns});
    }
  }
  const auto& s = cell.style;
  const bool wide = cell.width == 2;
  const bool underline = s.underline != 0;
  std::string_view text = cell.text;
  if (text.empty() || text == "\t" || s.hidden) text = " ";
  if (!line.runs.empty()) {
    TextRun& last = line.runs.back();
    if (!wide && !last.wide && last.foreground == paint.foreground && last.bold == s.bold &&
        last.italic == s.italic && last.underline == underline && last.strike == s.strike &&
        last.column + last.columns == column) {
      last.text += text;
      last.columns += columns;
      return;
    }
  }
  line.runs.push_back({std::string(text), column, columns, paint.foreground, wide, s.bold, s.italic, underline, s.strike});
}

void finish_line(LineLayout& line) {
  if (!line.runs.empty()) {
    TextRun& last = line.runs.back();
    if (!last.underline && !last.strike) {
      std::size_t keep = last.text.size();
      while (keep > 0 && last.text[keep - 1] == ' ') --keep;
      last.columns -= static_cast<int>(last.text.size() - keep);
      last.text.resize(keep);
    }
  }
  std::erase_if(line.runs, [](const TextRun& r) { return r.text.empty(); });
}

CursorLook cursor_look(CursorShape shape, bool focused) {
  if (shape == CursorShape::None) return CursorLook::None;
  if (!focused || shape == CursorShape::HollowBlock || shape == CursorShape::Block) return CursorLook::Hollow;
  return shape == CursorShape::Beam ? CursorLook::Beam : CursorLook::Underline;
}

GridLayout layout_terminal_grid(const terminal::TerminalCore& core, bool focused,
                                const terminal::TerminalColors& colors, const terminal::TerminalPalette& palette) {
  GridLayout out;
  out.colors = colors;
  const int lines = core.lines(), columns = core.columns(), offset = core.display_offset();
  const auto selection = core.selection_range();
  const auto& overrides = core.overrides();

  // The cursor: on the spacer half of a wide character it stands on the character.
  const terminal::CursorState cursor = core.cursor();
  int cursor_row = -1, cursor_col = cursor.column;
  bool cursor_in_cell = false;
  if (cursor.shape != CursorShape::None && cursor.line + offset < lines) {
    cursor_row = cursor.line + offset;
    const auto row = core.visible_row(cursor_row);
    if (cursor_col > 0 && cursor_col < columns && row[static_cast<std::size_t>(cursor_col)].width == 0) --cursor_col;
    cursor_in_cell = focused && cursor.shape == CursorShape::Block;
    if (!cursor_in_cell) {
      out.cursor = cursor.shape;
      out.cursor_line = cursor_row;
      out.cursor_column = cursor_col;
      out.cursor_columns = cursor_col < columns && row[static_cast<std::size_t>(cursor_col)].width == 2 ? 2 : 1;
    }
  }

  out.lines.resize(static_cast<std::size_t>(lines));
  for (int r = 0; r < lines; ++r) {
    LineLayout& line = out.lines[static_cast<std::size_t>(r)];
    const auto cells = core.visible_row(r);
    const int grid_line = r - offset;
    for (int c = 0; c < columns; ++c) {
      const terminal::Cell& cell = cells[static_cast<std::size_t>(c)];
      if (cell.width == 0) continue;  // the spacer behind a wide character
      CellPaint paint = terminal::paint_cell(cell.style, colors, overrides, palette);
      if (selection && selection->contains({grid_line, c})) paint.background = colors.selection;
      if (cursor_in_cell && r == cursor_row && c == cursor_col) {
        paint.foreground = paint.background.value_or(colors.background);
        paint.background = colors.cursor;
      }
      add_cell(line, cell, c, paint);
    }
    finish_line(line);
  }
  return out;
}

GridRects grid_rects(const GridLayout& layout, float cell_width, double dpr, bool focused) {
  if (!(dpr > 0)) dpr = 1;
  const double line_height = kTerminalLineHeight;
  auto snap = [dpr](double v) { return std::round(v * dpr) / dpr; };
  auto x_of = [&](int column) { return snap(column * static_cast<double>(cell_width)); };
  auto y_of = [&](int line) { return snap(line * line_height); };
  GridRects out;
  for (std::size_t r = 0; r < layout.lines.size(); ++r) {
    const int line = static_cast<int>(r);
    const double top = y_of(line), bottom = y_of(line + 1);
    for (const RectRun& rect : layout.lines[r].rects) {
      const double left = x_of(rect.column);
      out.backgrounds.push_back({left, top, x_of(rect.column + rect.columns) - left, bottom - top, rect.color});
    }
  }
  const CursorLook look = cursor_look(layout.cursor, focused);
  if (look == CursorLook::None) return out;
  const double left = x_of(layout.cursor_column), right = x_of(layout.cursor_column + layout.cursor_columns);
  const double top = y_of(layout.cursor_line), bottom = y_of(layout.cursor_line + 1);
  const double px = 1.0;  // a logical pixel: the look the cursor has at every ratio
  const terminal::Rgba fg = layout.colors.foreground;
  switch (look) {
    case CursorLook::Beam:
      out.cursor.push_back({left, top, 2 * px, bottom - top, fg});
      break;
    case CursorLook::Underline:
      out.cursor.push_back({left, bottom - 2 * px, right - left, 2 * px, fg});
      break;
    case CursorLook::Hollow: {
      terminal::Rgba edge = fg;
      edge.alpha *= kHollowCursorAlpha;
      out.cursor.push_back({left, top, right - left, px, edge});
      out.cursor.push_back({left, bottom - px, right - left, px, edge});
      out.cursor.push_back({left, top + px, px, bottom - top - 2 * px, edge});
      out.cursor.push_back({right - px, top + px, px, bottom - top - 2 * px, edge});
      break;
    }
    case CursorLook::None:
      break;
  }
  return out;
}

}  // namespace qc::ui
