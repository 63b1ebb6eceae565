// The frame's size rules, the project panel's threshold, the picker's keys and the live light.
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
  };
  for (const Case& c : cases)
    EXPECT_EQ(clamp_sidebar_width(c.width, c.viewport), c.want) << c.width << " in " << c.viewport;
}

TEST(FrameRules, TerminalDragStaysInsideItsRange) {
  EXPECT_EQ(terminal_height_for_drag(280, 900, -5000, 1000), 750);  // far up: three quarters
  EXPECT_EQ(terminal_height_for_drag(280, 900, 5000, 1000), 180);   // far down
  EXPECT_EQ(terminal_height_for_drag(280, 900, 849.6f, 1000), 330);  // rounded to a pixel
  EXPECT_EQ(terminal_height_for_drag(NAN, 900, 800, 1000), 280);
  EXPECT_EQ(terminal_height_for_drag(280, 900, 800, 100), 180);  // a tiny window keeps the minimum
}

TEST(FrameRules, ProjectPanelNeedsRoomNoSurfaceAndAProject) {
  EXPECT_TRUE(project_panel_shown(true, std::nullopt, true, 1120));
  EXPECT_FALSE(project_panel_shown(true, std::nullopt, true, 1119));
  EXPECT_FALSE(project_panel_shown(false, std::nullopt, true, 1400));
  EXPECT_FALSE(project_panel_shown(true, Surface::Picker, true, 1400));
  EXPECT_FALSE(project_panel_shown(true, std::nullopt, false, 1400));
  EXPECT_EQ(chat_column_min_width(Surface::Terminal), 360);
  EXPECT_EQ(chat_column_min_width(Surface::Subagents), 0);
  EXPECT_EQ(chat_column_min_width(std::nullopt), 0);
}

TEST(FrameRules, WindowTitle) {
  EXPECT_EQ(window_title(std::nullopt), "Quorline Rido");
  EXPECT_EQ(window_title(std::string("Fix it")), "Fix it \u2014 Quorline Rido");
}

TEST(FrameRules, SurfacePickerKeys) {
  struct Case {
    const char* key;
    bool modifier;
    std::optional<Surface> open;
    bool close, taken;
  } cases[] = {
      {"s", false, Surface::Subagents, false, true}, {"S", false, Surface::Subagents, false, true},
      {"b", false, Surface::Browser, false, true},   {"d", false, Surface::Device, false, true},
      {"T", false, Surface::Terminal, false, true},  {"escape", false, std::nullopt, true, true},
      {"x", false, std::nullopt, false, false},      {"b", true, std::nullopt, false, false},  // Ctrl+B is the sidebar's
      {"", false, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    const auto k = surface_picker_key(c.key, c.modifier);
    ASSERT_EQ(k.has_value(), c.taken) << c.key;
    if (!k) continue;
    EXPECT_EQ(k->open, c.open) << c.key;
    EXPECT_EQ(k->close, c.close) << c.key;
  }
}

TEST(FrameRules, LiveLightNeverShowsTheSurfaceOnScreen) {
  struct Case {
    std::optional<Surface> surface;
    bool running, browser;
    LiveLight want;
  } cases[] = {
      {Surface::Subagents, true, false, {false, false}},
      {Surface::Subagents, true, true, {true, false}},
      {Surface::Browser, false, true, {false, false}},
      {Surface::Browser, true, true, {true, true}},
      {std::nullopt, false, true, {true, false}},
      {std::nullopt, true, false, {true, true}},
      {Surface::Picker, false, false, {false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(right_panel_light(c.surface, c.running, c.browser), c.want);
}

TEST(FrameRules, FloatingWindowPlacement) {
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

TEST(FrameRules, SubagentTexts) {
  EXPECT_EQ(working_pill(2), "2 working");
  EXPECT_EQ(finished_title(3), "Finished \u00b7 3");
}

}  // namespace
}  // namespace qc::ui
