// The caret blinks while a field is in use and stays solid once it has had no input for the
// blink timeout; a field without the keys shows none.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include "qml_scene.h"
#include "ui/metal/caret_blink.h"

namespace qc::metal {
namespace {

struct FakeClock {
  qint64 now = 1000;
  CaretBlink::Clock clock() {
    return [this] { return now; };
  }
};

TEST(CaretBlink, BlinksWhileUsedThenStaysSolid) {
  FakeClock t;
  CaretBlink caret(500, t.clock());
  EXPECT_FALSE(caret.shown());
  caret.set_active(true);
  EXPECT_TRUE(caret.shown());
  EXPECT_TRUE(caret.blinking());
  // Each half period flips it.
  for (bool expected : {false, true, false}) {
    t.now += 500;
    caret.tick();
    EXPECT_EQ(caret.shown(), expected);
  }
  // Input shows it at once, and the timeout counts from there.
  caret.poke();
  EXPECT_TRUE(caret.shown());
  const qint64 input = t.now;
  for (t.now = input + 500; t.now < input + CaretBlink::kBlinkTimeoutMs; t.now += 500) caret.tick();
  EXPECT_TRUE(caret.blinking());
  // Past the timeout: on for good, and no timer left to wake the window.
  for (int i = 0; i < 2; ++i, t.now += 500) {
    caret.tick();
    EXPECT_TRUE(caret.shown());
    EXPECT_FALSE(caret.blinking());
  }
  caret.poke();
  EXPECT_TRUE(caret.blinking());
  t.now += 500;
  caret.tick();
  EXPECT_FALSE(caret.shown());
}

TEST(CaretBlink, OnlyAnActiveFieldShowsACaret) {
  FakeClock t;
  struct Case {
    const char* what;
    int half_period;
    bool active, shown, blinking;
  };
  const Case cases[] = {
      {"field without the keys", 500, false, false, false},
      {"field with the keys", 500, true, true, true},
      {"desktop says never blink", 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaretBlink caret(c.half_period, t.clock());
    caret.set_active(c.active);
    caret.poke();  // input in a field without the keys shows nothing either
    EXPECT_EQ(caret.shown(), c.shown);
    EXPECT_EQ(caret.blinking(), c.blinking);
  }
  CaretBlink caret(500, t.clock());
  caret.set_active(true);
  caret.set_active(false);
  EXPECT_FALSE(caret.shown());
  EXPECT_FALSE(caret.blinking());
}

// The kit's caret in the three kinds of field: drawn while the field has the keys, gone when it
// loses them or text is selected; Qt's own blinking is off once the kit has taken it over.
TEST(CaretBlink, KitCaretFollowsTheFieldsFocus) {
  take_over_caret_blink();
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import Quorline.Metal
Window {
    width: 400; height: 300
    Column {
        TextField { objectName: "field"; width: 200; text: "abc"; cursorDelegate: Caret { objectName: "field-caret" } }
        TextArea { objectName: "area"; width: 200; text: "abc"; cursorDelegate: Caret { objectName: "area-caret" } }
        TextInput { objectName: "input"; width: 200; height: 20; text: "abc"; cursorDelegate: Caret { objectName: "input-caret" } }
        Item { objectName: "elsewhere"; width: 10; height: 10 }
    }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  scene.window()->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(scene.window()));
  for (const char* name : {"field", "area", "input"}) {
    SCOPED_TRACE(name);
    QQuickItem* field = scene.item(name);
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    QQuickItem* caret = scene.item(QString(name) + "-caret");
    ASSERT_TRUE(caret);
    EXPECT_TRUE(caret->isVisible());
    EXPECT_GT(caret->height(), 0);
    QMetaObject::invokeMethod(field, "selectAll");
    EXPECT_FALSE(caret->isVisible());
    QMetaObject::invokeMethod(field, "deselect");
    EXPECT_TRUE(caret->isVisible());
    scene.item("elsewhere")->forceActiveFocus();
    ASSERT_FALSE(field->hasActiveFocus());
    EXPECT_FALSE(caret->isVisible());
  }
}

}  // namespace
}  // namespace qc::metal

namespace qc::metal {
namespace {

// The caret blinks by being drawn and not, while its item stays in the scene: an item hidden and
// shown twice a second made the renderer rebuild all its batches on each blink.
TEST(CaretBlink, KitCaretBlinksWithoutLeavingTheScene) {
  take_over_caret_blink();
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 200; height: 60
    color: "white"
    TextInput { objectName: "input"; x: 20; y: 20; width: 150; height: 20; color: "black"
                cursorDelegate: Caret { objectName: "caret" } }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  scene.window()->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(scene.window()));
  scene.item("input")->forceActiveFocus();
  QQuickItem* caret = scene.item("caret");
  ASSERT_TRUE(caret);
  auto* blink = caret->findChild<CaretBlink*>();
  ASSERT_TRUE(blink);
  // The caret's column in the window, dark where it is drawn.
  const auto drawn = [&] {
    const QImage img = scene.grab();
    const QPointF at = caret->mapToScene(QPointF(0, caret->height() / 2));
    return qGray(img.pixel(int(at.x()), int(at.y()))) < 128;
  };
  for (int tick = 0; tick < 4; ++tick) {
    SCOPED_TRACE(tick);
    EXPECT_TRUE(caret->isVisible());
    EXPECT_EQ(drawn(), blink->shown());
    blink->tick();
  }
}

}  // namespace
}  // namespace qc::metal
