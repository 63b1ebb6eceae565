#pragma once
// The rules of mouse, wheel and paste input that need no window: where a pointer lands on the
// grid, what a wheel movement does in the terminal's modes, and the bytes a paste writes.

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/terminal_core.h"

namespace qc::terminal {

constexpr float kLineHeightPx = 17.0f;

struct MappedPoint {
  int row = 0;     // viewport row
  int column = 0;  // viewport column
  GridPoint point;  // grid point: row minus the display offset
  Side side = Side::Left;
};

// `x`, `y`: the pointer minus the origin of the painted grid area.
MappedPoint map_mouse(float x, float y, float cell_width, int columns, int lines, int display_offset);

struct WheelOutcome {
  enum class Kind : std::uint8_t { Nothing, Scroll, Write };
  Kind kind = Kind::Nothing;
  int lines = 0;      // Scroll: positive shows older lines
  std::string bytes;  // Write
  bool consumed = false;  // the event stops here
};

// `delta_px`: the vertical movement in pixels (up positive); `remainder` carries what is left of a
// line between events. Reports and keys written for one event stop at `screen_lines`.
WheelOutcome wheel_outcome(float delta_px, float& remainder, const TerminalModes& modes, const MappedPoint& at,
                           int screen_lines);

// What a paste writes: bracketed when the program asked for it (ESC bytes removed so the text
// cannot end the bracket early), else each line break as one CR.
std::string paste_bytes(std::string_view text, bool bracketed);

}  // namespace qc::terminal
