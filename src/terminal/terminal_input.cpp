#include "terminal/terminal_input.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qc::terminal {

namespace {

int saturating_floor(float v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(std::floor(v));
}

}  // namespace

MappedPoint map_mouse(float x, float y, float cell_width, int columns, int lines, int display_offset) {
  x = std::max(x, 0.0f);
  y = std::max(y, 0.0f);
  MappedPoint m;
  m.column = std::min(std::max(columns - 1, 0), cell_width > 0 ? saturating_floor(x / cell_width) : 0);
  m.row = std::min(std::max(lines - 1, 0), saturating_floor(y / kLineHeightPx));
  m.point = {m.row - display_offset, m.column};
  m.side = x - static_cast<float>(m.column) * cell_width > cell_width / 2 ? Side::Right : Side::Left;
  return m;
}

WheelOutcome wheel_outcome(float delta_px, float& remainder, const TerminalModes& modes, const MappedPoint& at,
                           int screen_lines) {
  float total = delta_px + remainder;
  if (std::isnan(total)) total = 0;  // a broken event must not poison the events after it
  const float lines_f = std::trunc(total / kLineHeightPx);
  const int n = lines_f >= static_cast<float>(std::numeric_limits<int>::max())   ? std::numeric_limits<int>::max()
                : lines_f <= static_cast<float>(std::numeric_limits<int>::min()) ? std::numeric_limits<int>::min()
                                                                                  : static_cast<int>(lines_f);
  remainder = std::isfinite(total) ? total - static_cast<float>(n) * kLineHeightPx : 0.0f;
  WheelOutcome out;
  if (n == 0) return out;
  out.consumed = true;
  // One event writes at most a screen of reports or keys: a huge delta must not flood the pty.
  const long count = std::min(std::labs(static_cast<long>(n)), static_cast<long>(std::max(screen_lines, 1)));
  if (modes.mouse != MouseMode::None && modes.sgr_mouse) {
    const std::string one = "\x1b[<" + std::to_string(n > 0 ? 64 : 65) + ";" + std::to_string(at.column + 1) + ";" +
                            std::to_string(at.row + 1) + "M";
    out.kind = WheelOutcome::Kind::Write;
    out.bytes.reserve(one.size() * static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) out.bytes += one;
    return out;
  }
  if (!(modes.alt_screen && modes.alternate_scroll)) {
    out.kind = WheelOutcome::Kind::Scroll;
    out.lines = n;
    return out;
  }
  const std::string key = std::string("\x1b") + (modes.app_cursor ? "O" : "[") + (n > 0 ? "A" : "B");
  out.kind = WheelOutcome::Kind::Write;
  for (long i = 0; i < count; ++i) out.bytes += key;
  return out;
}

std::string paste_bytes(std::string_view text, bool bracketed) {
  std::string out;
  if (bracketed) {
    out.reserve(text.size() + 12);
    out += "\x1b[200~";
    for (char c : text)
      if (c != '\x1b') out.push_back(c);
    out += "\x1b[201~";
    return out;
  }
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out.push_back('\r');
      ++i;
    } else if (text[i] == '\n') {
      out.push_back('\r');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace qc::terminal
