// The frame's sidebar width rule and its window title.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/workspace/frame_rules.h"

namespace qc::ui {
namespace {

TEST(FrameRules, SidebarWidthStaysInsideItsRange) {
  struct Case {
    float width, viewport, want;
  } cases[] = {
      {50, 1920, 208},        // the minimum
      {900, 800, 208},        // 800 - 640 = 160 < 208: the minimum wins however far right
      {400, 1000, 360},       // leaves 640 to the chat
      {300, 1000, 300},
      {NAN, 1920, 280},       // not a number: the default
      {INFINITY, 1000, 280},  // likewise
      {5000, NAN, 208},
      {900, 1280, 640},       // a 1280 px window: dragged to 900, 640 wide
      {100, 1280, 208},       // and to 100
      {100, 700, 208},        // a 700 px window: 700 - 640 = 60 is raised to 208 both ways
      {650, 700, 208},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clamp_sidebar_width(c.width, c.viewport), c.want) << c.width << " in " << c.viewport;
}

TEST(FrameRules, WindowTitle) {
  EXPECT_EQ(window_title(std::nullopt), "Quorline Rido");
  EXPECT_EQ(window_title(std::string("Fix it")), "Fix it \u2014 Quorline Rido");
}



}  // namespace
}  // namespace qc::ui
