// The device screen's rules without a window: the fitted size, pointer positions as fractions of
// the screen, and which keys reach the device.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/device/view/screen_input.h"

namespace qc::ui {
namespace {

using device::Orientation;
using device::Platform;
using device::ScreenGeometry;

struct FitCase {
  const char* name;
  float w, h;
  bool compact;
  Platform platform;
  std::optional<ScreenGeometry> geometry;
  double want_w, want_h;
};

TEST(ScreenFit, TheScreenKeepsItsShapeInsideTheArea) {
  const std::vector<FitCase> cases = {
      // P = 328, Q = 584, r = 0.5616 > 6/13: height-bound.
      {"iOS without a report, height-bound", 400, 600, false, Platform::Ios, std::nullopt, 584.0 * 6 / 13, 584},
      {"Android without a report, width-bound", 200, 800, false, Platform::Android, std::nullopt, 128, 128 / 0.45},
      {"compact has no toolbar reserve", 200, 800, true, Platform::Android, std::nullopt, 184, 184 / 0.45},
      {"landscape uses big over small whichever is wider", 1000, 400, false, Platform::Android,
       ScreenGeometry{1080, 2400, Orientation::LandscapeRight}, 384 * (2400.0 / 1080), 384},
      {"portrait of a landscape-sized report", 1000, 400, false, Platform::Android,
       ScreenGeometry{2400, 1080, Orientation::Portrait}, 384 * (1080.0 / 2400), 384},
      {"narrower than the reserve: nothing", 60, 600, false, Platform::Ios, std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QSizeF s = fit_screen(c.w, c.h, c.compact, c.platform, c.geometry);
    EXPECT_NEAR(s.width(), c.want_w, 0.01);
    EXPECT_NEAR(s.height(), c.want_h, 0.01);
  }
  // A report of 0 x 0 (before the stream knew better) gives a finite size, not NaN.
  const QSizeF zero = fit_screen(400, 400, false, Platform::Ios, ScreenGeometry{0, 0, Orientation::Portrait});
  EXPECT_TRUE(std::isfinite(zero.width()) && std::isfinite(zero.height()));
}

TEST(ScreenFraction, PositionsClampToTheScreensEdges) {
  const ScreenBounds s{100, 50, 200, 400};
  struct Case {
    float x, y, fx, fy;
  } cases[] = {{100, 50, 0, 0}, {300, 450, 1, 1}, {200, 250, 0.5f, 0.5f}, {0, 1000, 0, 1}, {350, 10, 1, 0}};
  for (const auto& c : cases) {
    const auto [fx, fy] = screen_fraction(s, c.x, c.y);
    EXPECT_FLOAT_EQ(fx, c.fx) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(fy, c.fy) << c.x << "," << c.y;
  }
  // A screen of no size divides by one.
  const auto [fx, fy] = screen_fraction({10, 10, 0, 0}, 10.5f, 11);
  EXPECT_FLOAT_EQ(fx, 0.5f);
  EXPECT_FLOAT_EQ(fy, 1);
}

TEST(ScreenKeys, ControlAndSuperKeysStayWithTheWindowButCopyAndPaste) {
  struct Case {
    const char* name;
    QString key;
    std::optional<QString> typed;
    bool control, alt, shift, super;
    enum { Send, Paste, Ignore } want;
    bool ignore_text = false;
  } cases[] = {
      {"a letter", "a", "a", false, false, false, false, Case::Send},
      {"shifted letter keeps its text", "a", "A", false, false, true, false, Case::Send},
      {"Ctrl+V pastes", "v", std::nullopt, true, false, false, false, Case::Paste},
      {"Ctrl+Alt+V is not a paste: Control held, not c", "v", std::nullopt, true, true, false, false, Case::Ignore},
      {"Super+a stays with the window", "a", "a", false, false, false, true, Case::Ignore},
      {"Ctrl+T stays with the window", "t", std::nullopt, true, false, false, false, Case::Ignore},
      {"Ctrl+C goes out without its text", "c", std::nullopt, true, false, false, false, Case::Send, true},
      {"Alt+e goes out without its text", "e", "é", false, true, false, false, Case::Send, true},
      {"Enter", "enter", std::nullopt, false, false, false, false, Case::Send},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = screen_key(c.key, c.typed, c.control, c.alt, c.shift, c.super, QString("clip"));
    switch (c.want) {
      case Case::Ignore: EXPECT_TRUE(std::holds_alternative<IgnoreKey>(got)); break;
      case Case::Paste:
        ASSERT_TRUE(std::holds_alternative<PasteText>(got));
        EXPECT_EQ(std::get<PasteText>(got).text, "clip");
        break;
      case Case::Send: {
        ASSERT_TRUE(std::holds_alternative<device::DeviceInput>(got));
        const auto& key = std::get<device::DeviceInput::Key>(std::get<device::DeviceInput>(got).value);
        EXPECT_EQ(key.key, c.key.toStdString());
        EXPECT_EQ(key.text, c.typed ? std::optional(c.typed->toStdString()) : std::nullopt);
        EXPECT_EQ(key.shift, c.shift);
        EXPECT_EQ(key.ignore_text, c.ignore_text);
        break;
      }
    }
  }
}

TEST(ScreenKeys, QtKeysGetTheNamesTheStreamsKnow) {
  struct Case {
    int key;
    QString text, want;
  } cases[] = {{Qt::Key_Return, "\r", "enter"},     {Qt::Key_Escape, "", "escape"}, {Qt::Key_Backspace, "", "backspace"},
               {Qt::Key_Left, "", "left"},           {Qt::Key_PageDown, "", "pagedown"}, {Qt::Key_A, "A", "a"},
               {Qt::Key_Exclam, "!", "!"},           {Qt::Key_Shift, "", ""},           {Qt::Key_Space, " ", "space"}};
  for (const auto& c : cases) EXPECT_EQ(key_name(c.key, c.text), c.want) << c.key;
}

}  // namespace
}  // namespace qc::ui
