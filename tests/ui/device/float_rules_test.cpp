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

// Every drag kind from the same start: each step starts from the drag's start values, a dragged
// left or top edge keeps the opposite edge in place, and the size stops at 200 by 260.
TEST(FloatRules, EveryDragKindByItsTable) {
  const Bounds start{100, 100, 300, 400};
  struct Case {
    std::uint8_t kind;
    float x, y;
    Bounds want;
  } cases[] = {
      {0, 30, 40, {130, 140, 300, 400}},     // move
      {1, 20, 0, {120, 100, 280, 400}},      // left edge
      {1, 900, 0, {200, 100, 200, 400}},     // far right: 200 wide, the right edge at 400 still
      {2, 50, 0, {100, 100, 350, 400}},      // right edge
      {2, -900, 0, {100, 100, 200, 400}},
      {3, 0, 30, {100, 130, 300, 370}},      // top edge
      {3, 0, 900, {100, 240, 300, 260}},     // far down: 260 high, the bottom edge at 500 still
      {4, 0, 60, {100, 100, 300, 460}},      // bottom edge
      {4, 0, -900, {100, 100, 300, 260}},
      {5, 20, 30, {120, 130, 280, 370}},     // top-left: as left edge and as top edge
      {6, 20, 30, {100, 130, 320, 370}},     // top-right
      {7, 20, 30, {120, 100, 280, 430}},     // bottom-left
      {8, 20, 30, {100, 100, 320, 430}},     // bottom-right
  };
  for (const Case& c : cases) EXPECT_EQ(drag_floating(c.kind, 0, 0, start, c.x, c.y), c.want) << int(c.kind);
  // From a start pointer that is not the origin: the offset is what counts.
  EXPECT_EQ(drag_floating(0, 50, 50, start, 60, 45), (Bounds{110, 95, 300, 400}));
}

}  // namespace
}  // namespace qc::ui

#include <QSignalSpy>

#include "ui/device/floating_device.h"

namespace qc::ui {
namespace {

// A pointer move with no drag going changes nothing and draws nothing again; during a drag every
// move is measured from the drag's start, and the window chosen stays after it.
TEST(FloatingDevice, PointerMovesOnlyDuringADrag) {
  FloatingDevice floating;
  floating.setContentArea(0, 0, 1000, 800);
  floating.update(std::string("t1"), false, false);
  DevicePanel* panel = floating.ensure_panel("t1");
  device::DeviceSummary pixel;
  pixel.id = "emulator-5554";
  pixel.name = "Pixel 8";
  panel->show_device(pixel, true);
  ASSERT_TRUE(floating.shown());
  const Bounds before = floating.bounds();
  QSignalSpy changed(&floating, &FloatingDevice::changed);
  floating.pointerMoved(500, 500);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(floating.bounds(), before);
  EXPECT_FALSE(floating.placement());

  floating.startDrag(1, before.x, before.y + 10);
  floating.pointerMoved(before.x + 40, before.y + 10);
  floating.pointerMoved(before.x + 50, before.y + 10);  // from the start, not from the last move
  EXPECT_EQ(floating.bounds().w, before.w - 50);
  EXPECT_EQ(floating.bounds().x + floating.bounds().w, before.x + before.w) << "the right edge stays";
  floating.pointerReleased();
  ASSERT_TRUE(floating.placement());
  changed.clear();
  floating.pointerMoved(0, 0);
  EXPECT_EQ(changed.count(), 0);

  // Dragged half out of the column, the window is kept where it fits once the button is released.
  const Bounds placed = floating.bounds();
  floating.startDrag(0, placed.x, placed.y);
  floating.pointerMoved(placed.x + 900, placed.y - 400);
  floating.pointerReleased();
  ASSERT_TRUE(floating.placement());
  EXPECT_EQ(*floating.placement(), (Bounds{1000 - placed.w, 0, placed.w, placed.h}));
  EXPECT_EQ(floating.bounds(), *floating.placement());
}

}  // namespace
}  // namespace qc::ui
