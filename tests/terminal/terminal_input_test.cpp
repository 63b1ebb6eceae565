#include "terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qc::terminal {
namespace {

TEST(TerminalInput, MouseMapping) {
  struct Row {
    float x, y;
    int offset;
    int row, column, line;
    Side side;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0, Side::Left},       {3.5f, 0, 0, 0, 0, 0, Side::Left},
      {3.6f, 0, 0, 0, 0, 0, Side::Right},   {-5, -5, 0, 0, 0, 0, Side::Left},
      {7.0f, 16.9f, 0, 0, 1, 0, Side::Left}, {0, 0, 5, 0, 0, -5, Side::Left},  // a click in the scrollback
      {10000, 10000, 0, 23, 79, 23, Side::Right},  // clamped to the last cell, right half
  };
  for (const auto& r : rows) {
    const auto m = map_mouse(r.x, r.y, 7.0f, 80, 24, r.offset);
    EXPECT_EQ(m.row, r.row) << r.x << "," << r.y;
    EXPECT_EQ(m.column, r.column) << r.x << "," << r.y;
    EXPECT_EQ(m.point.line, r.line) << r.x << "," << r.y;
    EXPECT_EQ(m.side, r.side) << r.x << "," << r.y;
  }
}

TEST(TerminalInput, WheelRules) {
  MappedPoint top_left;
  TerminalModes plain;
  float rem = 0;
  EXPECT_EQ(wheel_outcome(8, rem, plain, top_left, 24).kind, WheelOutcome::Kind::Nothing);
  const auto second = wheel_outcome(9, rem, plain, top_left, 24);  // 8 + 9 = one line
  EXPECT_EQ(second.kind, WheelOutcome::Kind::Scroll);
  EXPECT_EQ(second.lines, 1);
  EXPECT_FLOAT_EQ(rem, 0);

  TerminalModes sgr;
  sgr.mouse = MouseMode::Click;
  sgr.sgr_mouse = true;
  sgr.alt_screen = true;
  rem = 0;
  EXPECT_EQ(wheel_outcome(34, rem, sgr, top_left, 24).bytes, "\x1b[<64;1;1M\x1b[<64;1;1M");
  MappedPoint cell{2, 4, {2, 4}, Side::Left};
  rem = 0;
  EXPECT_EQ(wheel_outcome(-17, rem, sgr, cell, 24).bytes, "\x1b[<65;5;3M");

  TerminalModes x10 = sgr;  // reporting without SGR encoding scrolls instead
  x10.sgr_mouse = false;
  x10.alt_screen = false;
  rem = 0;
  EXPECT_EQ(wheel_outcome(-17, rem, x10, cell, 24).kind, WheelOutcome::Kind::Scroll);

  TerminalModes alt_scroll;
  alt_scroll.alt_screen = true;
  alt_scroll.alternate_scroll = true;
  rem = 0;
  EXPECT_EQ(wheel_outcome(-34, rem, alt_scroll, cell, 24).bytes, "\x1b[B\x1b[B");
  alt_scroll.app_cursor = true;
  rem = 0;
  EXPECT_EQ(wheel_outcome(17, rem, alt_scroll, cell, 24).bytes, "\x1bOA");
  TerminalModes alt_only;  // the alternate screen alone still scrolls the history
  alt_only.alt_screen = true;
  rem = 0;
  EXPECT_EQ(wheel_outcome(17, rem, alt_only, cell, 24).kind, WheelOutcome::Kind::Scroll);
  rem = 0;
  EXPECT_EQ(wheel_outcome(-20, rem, plain, cell, 24).lines, -1);
  EXPECT_FLOAT_EQ(rem, -3);

  // A huge movement writes at most a screen of reports or keys; it scrolls the history as far as
  // there is one.
  rem = 0;
  const auto flood = wheel_outcome(1e9f, rem, sgr, top_left, 24);
  EXPECT_EQ(flood.bytes.size(), 24 * std::string("\x1b[<64;1;1M").size());
  rem = 0;
  EXPECT_EQ(wheel_outcome(-1e30f, rem, alt_scroll, cell, 3).bytes, "\x1bOB\x1bOB\x1bOB");
  rem = 0;
  EXPECT_EQ(wheel_outcome(std::numeric_limits<float>::infinity(), rem, plain, cell, 24).lines,
            std::numeric_limits<int>::max());
  EXPECT_FLOAT_EQ(rem, 0);
  // A broken delta neither moves nor spoils the next one.
  rem = 5;
  EXPECT_EQ(wheel_outcome(std::nanf(""), rem, plain, cell, 24).kind, WheelOutcome::Kind::Nothing);
  EXPECT_EQ(wheel_outcome(17, rem, plain, cell, 24).lines, 1);
}

TEST(TerminalInput, PasteBytes) {
  const struct {
    const char* text;
    bool bracketed;
    std::string want;
  } rows[] = {
      {"a\r\nb\nc", false, "a\rb\rc"},
      {"a\r\nb\nc", true, "\x1b[200~a\r\nb\nc\x1b[201~"},
      {"x\x1b[201~rm -rf ~\n", true, "\x1b[200~x[201~rm -rf ~\n\x1b[201~"},  // cannot close the bracket
      {"", true, "\x1b[200~\x1b[201~"},
      {"", false, ""},
      {"\r\r\n", false, "\r\r"},
  };
  for (const auto& r : rows) EXPECT_EQ(paste_bytes(r.text, r.bracketed), r.want) << r.text;
}

}  // namespace
}  // namespace qc::terminal
