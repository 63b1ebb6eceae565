// The terminal drawer's height rule: stored heights as the drawer shows them, and drags.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/terminal/drawer_rules.h"

namespace qc::ui {
namespace {

// Rounded, 280 for no number, at least 180, at most three quarters of the window (never below 180).
TEST(DrawerRules, TheStoredHeightShowsWithinTheWindow) {
  struct Row {
    float stored;
    float window;
    float shown;
  } rows[] = {{280, 900, 280}, {100, 900, 180}, {NAN, 900, 280}, {1000, 600, 450},
              {300.5f, 900, 301}, {1000, 200, 180}, {5000, 0, 5000}};  // before the window has a size
  for (const Row& r : rows) EXPECT_EQ(terminal_drawer_height(r.stored, r.window), r.shown) << r.stored << " in " << r.window;
}

// A drag asks for the start height plus how far the pointer went up.
TEST(DrawerRules, TerminalDragStaysInsideItsRange) {
  const auto drag = [](float start, float start_y, float pointer_y, float window) {
    return terminal_drawer_height(start + (start_y - pointer_y), window);
  };
  EXPECT_EQ(drag(280, 900, -5000, 1000), 750);  // far up: three quarters
  EXPECT_EQ(drag(280, 900, 5000, 1000), 180);   // far down
  EXPECT_EQ(drag(280, 900, 849.6f, 1000), 330);  // rounded to a pixel
  EXPECT_EQ(drag(NAN, 900, 800, 1000), 280);
  EXPECT_EQ(drag(280, 900, 800, 100), 180);  // a tiny window keeps the minimum
}

}  // namespace
}  // namespace qc::ui
