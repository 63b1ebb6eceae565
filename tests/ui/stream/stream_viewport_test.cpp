// The shared stream viewport: where a picture stands in it and which of its points lies under the
// pointer, the picture drawn from its source's own bytes with a texture only for a new picture,
// and the user's input handed to the owner.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtCore/QElapsedTimer>

#include <cmath>
#include <limits>

#include "ui/stream/frame_source.h"
#include "ui/stream/letterbox.h"
#include "viewport_scene.h"

namespace qc::ui {
namespace {

using test::RecordedInput;
using test::solid_frame;
using test::ViewportScene;

TEST(Letterbox, PlacesThePictureAndMapsPointsIntoIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    QSizeF area, picture;
    QRectF rect;
    QPointF at;
    std::optional<QPointF> point;
    QPointF fraction;
  } cases[] = {
      // 1280 x 720 in 640 x 480: bars above and below, 60 high.
      {"wide picture, centre", {640, 480}, {1280, 720}, {0, 60, 640, 360}, {320, 240}, QPointF(640, 360), {0.5, 0.5}},
      {"wide picture, top bar", {640, 480}, {1280, 720}, {0, 60, 640, 360}, {320, 30}, std::nullopt, {0.5, 0}},
      {"wide picture, bottom edge", {640, 480}, {1280, 720}, {0, 60, 640, 360}, {640, 420}, QPointF(1280, 720), {1, 1}},
      // A portrait screen in a landscape area: bars left and right.
      {"tall picture, left bar", {400, 300}, {1080, 1920}, {115.625, 0, 168.75, 300}, {50, 150}, std::nullopt,
       {0, 0.5}},
      {"tall picture, a quarter in", {400, 300}, {1080, 1920}, {115.625, 0, 168.75, 300}, {115.625 + 168.75 / 4, 75},
       QPointF(270, 480), {0.25, 0.25}},
      {"outside the area clamps", {400, 300}, {1080, 1920}, {115.625, 0, 168.75, 300}, {900, -40}, std::nullopt,
       {1, 0}},
      {"same shape fills", {200, 100}, {20, 10}, {0, 0, 200, 100}, {100, 25}, QPointF(10, 2.5), {0.5, 0.25}},
      {"no picture", {200, 100}, {0, 0}, {}, {100, 50}, std::nullopt, {1, 1}},
      {"no area", {0, 100}, {20, 10}, {}, {0, 0}, std::nullopt, {0, 0}},
      {"not a number", {640, 480}, {1280, 720}, {0, 60, 640, 360}, {nan, nan}, std::nullopt, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(letterbox(c.area, c.picture), c.rect);
    EXPECT_EQ(picture_point(c.area, c.picture, c.at), c.point);
    EXPECT_EQ(picture_fraction(c.area, c.picture, c.at), c.fraction);
  }
}

// The texture is made from the source's bytes themselves, once per new picture, and the picture
// is drawn letterboxed with the window's colour on the bars.
TEST(StreamViewport, DrawsTheSourcesOwnBytesAndMakesATextureOnlyForANewPicture) {
  ViewportScene scene({400, 300}, {0, 0, 400, 300});
  FrameSource source;
  scene.viewport().set_source(&source);
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().uploads(), 0u) << "nothing to draw";

  source.show(solid_frame(100, 200, qRgb(200, 40, 90)));  // portrait: bars left and right
  const void* bytes = source.frame()->pixels.get();
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().shown_bits(), bytes);
  EXPECT_EQ(scene.viewport().uploads(), 1u);
  EXPECT_EQ(scene.viewport().picture_rect(), QRectF(125, 0, 150, 300));

  const QImage shot = scene.window().grabWindow();
  const qreal dpr = shot.devicePixelRatio();
  const auto pixel = [&](int x, int y) { return QColor(shot.pixel(int(x * dpr), int(y * dpr))); };
  EXPECT_EQ(pixel(200, 150), QColor(200, 40, 90));
  EXPECT_EQ(pixel(60, 150), QColor(Qt::black)) << "the bar";
  EXPECT_EQ(pixel(340, 150), QColor(Qt::black)) << "the bar";

  // The same picture again (a resize, another repaint): no new texture.
  scene.viewport().setWidth(380);
  ASSERT_TRUE(scene.draw());
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().uploads(), 1u);

  source.show(solid_frame(100, 200, qRgb(10, 180, 60)));
  const void* next = source.frame()->pixels.get();
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().shown_bits(), next);
  EXPECT_EQ(scene.viewport().uploads(), 2u);

  source.clear();
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(scene.viewport().shown_bits(), nullptr);
  scene.viewport().set_source(nullptr);
}

// Pointer, wheel and keys reach the input with the window position and the picture's point;
// presses in a row count up; a key the input leaves goes on to the window; a held key's repeats
// are presses only.
TEST(StreamViewport, HandsTheInputOnWithThePicturesPoints) {
  ViewportScene scene({500, 400}, {50, 50, 400, 300});
  FrameSource source;
  source.show(solid_frame(1080, 1920, qRgb(0, 0, 255)));  // shown 168.75 x 300 from x = 115.625
  RecordedInput input;
  scene.viewport().set_source(&source);
  scene.viewport().set_input(&input);
  ASSERT_TRUE(scene.draw());
  EXPECT_EQ(input.bounds, QRectF(50, 50, 400, 300));
  EXPECT_GT(input.scale, 0);

  QWindow* w = &scene.window();
  const QPoint inside(50 + 200, 50 + 75);  // the picture's middle column, a quarter down
  QElapsedTimer presses;
  presses.start();
  QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, inside);
  QTest::mouseMove(w, QPoint(10, 60));  // a drag off the viewport
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 60));
  QTest::mousePress(w, Qt::LeftButton, {}, inside);  // again at once: a double click
  const qint64 between = presses.elapsed();
  QTest::mouseRelease(w, Qt::LeftButton, {}, inside);
  // Hovering may add moves without a button at any time; the rest come in order.
  std::vector<ViewportPointer> got;
  for (const auto& p : input.pointers)
    if (p.kind != ViewportPointer::Kind::Move || p.held != Qt::NoButton) got.push_back(p);
  ASSERT_EQ(got.size(), 5u);
  const ViewportPointer& down = got[0];
  EXPECT_EQ(down.kind, ViewportPointer::Kind::Press);
  EXPECT_EQ(down.button, Qt::LeftButton);
  EXPECT_EQ(down.modifiers, Qt::ShiftModifier);
  EXPECT_EQ(down.clicks, 1u);
  EXPECT_EQ(down.scene, QPointF(inside));
  ASSERT_TRUE(down.picture);
  EXPECT_NEAR(down.picture->x(), 540, 0.01);
  EXPECT_NEAR(down.picture->y(), 480, 0.01);
  EXPECT_NEAR(down.fraction.x(), 0.5, 1e-6);
  EXPECT_NEAR(down.fraction.y(), 0.25, 1e-6);
  const ViewportPointer& drag = got[1];
  EXPECT_EQ(drag.kind, ViewportPointer::Kind::Move);
  EXPECT_EQ(drag.held, Qt::LeftButton);
  EXPECT_FALSE(drag.picture) << "off the picture";
  EXPECT_EQ(drag.fraction.x(), 0) << "held at the picture's nearest edge";
  EXPECT_NEAR(drag.fraction.y(), 10.0 / 300, 1e-6);
  const ViewportPointer& up = got[2];
  EXPECT_EQ(up.kind, ViewportPointer::Kind::Release) << "the release outside still reaches the input";
  EXPECT_EQ(up.clicks, 1u);
  EXPECT_EQ(got[3].kind, ViewportPointer::Kind::Press);
  // Two presses within the interval count as a double click; a loaded machine may be slower.
  if (between < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
    EXPECT_EQ(got[3].clicks, 2u);
  }
  EXPECT_EQ(got[4].kind, ViewportPointer::Kind::Release);
  EXPECT_EQ(got[4].clicks, got[3].clicks);
  EXPECT_EQ(scene.window().activeFocusItem(), &scene.viewport()) << "a press takes the keys";

  // A wheel turn in notches and one in pixels.
  const QPointF at(inside);
  QWheelEvent notches(at, at, QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &notches);
  QWheelEvent pixels(at, at, QPoint(3, 7), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &pixels);
  ASSERT_EQ(input.wheels.size(), 2u);
  EXPECT_TRUE(input.wheels[0].in_lines);
  EXPECT_EQ(input.wheels[0].delta, QPointF(0, -2));
  EXPECT_FALSE(input.wheels[1].in_lines);
  EXPECT_EQ(input.wheels[1].delta, QPointF(3, 7));
  EXPECT_EQ(input.wheels[1].modifiers, Qt::ControlModifier);
  ASSERT_TRUE(input.wheels[1].picture);

  // Keys: taken ones stay; one the input leaves goes on; a repeat's release is not passed on.
  QTest::keyClick(w, Qt::Key_A, Qt::NoModifier);
  input.take_keys = false;
  QKeyEvent control_t(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier, "\x14");
  QCoreApplication::sendEvent(w, &control_t);
  input.take_keys = true;
  QKeyEvent repeat_press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b", true);
  QCoreApplication::sendEvent(w, &repeat_press);
  QKeyEvent repeat_release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true);
  QCoreApplication::sendEvent(w, &repeat_release);
  ASSERT_EQ(input.keys.size(), 4u);
  EXPECT_EQ(input.keys[0].key, Qt::Key_A);
  EXPECT_EQ(input.keys[0].text, "a");
  EXPECT_TRUE(input.keys[0].down);
  EXPECT_FALSE(input.keys[1].down);
  EXPECT_EQ(input.keys[2].key, Qt::Key_T);
  EXPECT_EQ(input.keys[2].modifiers, Qt::ControlModifier);
  EXPECT_EQ(input.keys[3].key, Qt::Key_B);
  EXPECT_TRUE(input.keys[3].down);
  EXPECT_EQ(scene.catcher().keys, std::vector<int>{Qt::Key_T}) << "only the key the input left";

  // Moved in the window: the input hears the new bounds.
  scene.viewport().setX(20);
  EXPECT_EQ(input.bounds, QRectF(20, 50, 400, 300));
  scene.viewport().set_input(nullptr);
  scene.viewport().set_source(nullptr);
}

}  // namespace
}  // namespace qc::ui
