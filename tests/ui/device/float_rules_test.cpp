// Where the detached device panel floats, and how dragging its body or an edge moves it.
#include <gtest/gtest.h>

#include "ui/device/float_rules.h"

namespace qc::ui {
namespace {

TEST(FloatRules, PlacementAndDrags) {
  // 16 px from the bottom-right corner at its largest size.
  EXPECT_EQ(floating_panel_bounds({0, 0, 1000, 800}, std::nullopt), (Bounds{684, 224, 300, 560}));
  // An area under the minimum: the minimum size at its origin.
  EXPECT_EQ(floating_panel_bounds({10, 20, 180, 200}, std::nullopt), (Bounds{10, 20, 200, 260}));
  // A window dragged far outside comes back inside.
  EXPECT_EQ(floating_panel_bounds({0, 0, 1000, 800}, Bounds{5000, -300, 300, 400}), (Bounds{700, 0, 300, 400}));

  const Bounds start{100, 100, 300, 400};
  EXPECT_EQ(drag_floating(0, 0, 0, start, 30, -20), (Bounds{130, 80, 300, 400}));
  // The left edge 500 px right: the minimum width, the right edge stays.
  EXPECT_EQ(drag_floating(1, 0, 0, start, 500, 0), (Bounds{200, 100, 200, 400}));
  EXPECT_EQ(drag_floating(8, 0, 0, start, 50, -300), (Bounds{100, 100, 350, 260}));
  EXPECT_EQ(drag_floating(5, 0, 0, start, -10, -10), (Bounds{90, 90, 310, 410}));
}

}  // namespace
}  // namespace qc::ui
