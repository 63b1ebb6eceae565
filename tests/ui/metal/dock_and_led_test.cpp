// The queued-message drag card and the pulsing status light in a live window.
#include <gtest/gtest.h>
#include <QFontMetricsF>

#include "qml_scene.h"
#include "ui/chat/dock/queued_ghost.h"
#include "ui/metal/small_elements.h"
#include "ui/metal/theme.h"

namespace qc::metal {
namespace {

using testing::QmlScene;

TEST(QueuedGhost, HugsShortTextAndCutsLongTextAt320) {
  QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.ChatDock
Window {
    width: 500; height: 200
    Column {
        QueuedGhost { objectName: "short"; text: "Fix it" }
        QueuedGhost { objectName: "long"; text: "Please rewrite the whole settings page so that every row uses the new widgets" }
        QueuedGhost { objectName: "empty"; text: "" }
    }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QQuickItem* small = scene.item("short");
  QFont font = small->childItems().value(0)->property("font").value<QFont>();
  EXPECT_NEAR(small->width(), QFontMetricsF(font).horizontalAdvance("Fix it") + 20, 1.0);
  EXPECT_EQ(scene.item("long")->width(), 320);
  EXPECT_EQ(scene.item("long")->childItems().value(0)->property("truncated").toBool(), true);
  EXPECT_EQ(scene.item("empty")->width(), 20);
  EXPECT_GT(scene.item("empty")->height(), 8);

  const chat::dock::QueuedGhostLook look = chat::dock::queued_ghost_look(bone());
  EXPECT_EQ(look.background, bone().popover_bg);
  EXPECT_EQ(look.text, bone().text_secondary);
  EXPECT_EQ(*look.shadows, bone().small_raised_shadow);
}

TEST(SmallLabels, FixedSizesHoldForEmptyText) {
  QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 200; height: 200
    Column {
        MonoPill { objectName: "pill"; caption: "" }
        CountBadge { objectName: "badge"; label: "" }
        Keycap { objectName: "keycap"; label: "" }
        StatusLed { objectName: "led" }
        VerticalDivider { objectName: "vdivider" }
        Divider { objectName: "divider"; width: 50 }
    }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  const struct {
    const char* id;
    double width, height;
  } rows[] = {{"pill", 12, 16}, {"badge", 20, 16},   {"keycap", 19, 18},
              {"led", 6, 6},    {"vdivider", 1, 16}, {"divider", 50, 1}};
  for (const auto& r : rows) {
    QQuickItem* item = scene.item(r.id);
    ASSERT_NE(item, nullptr) << r.id;
    EXPECT_EQ(item->width(), r.width) << r.id;
    EXPECT_EQ(item->height(), r.height) << r.id;
  }
}

TEST(StatusLed, PulseKeepsItsPhaseWhenTheLightIsMadeAgain) {
  QmlScene scene(R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 100; height: 100
    property bool shown: true
    Loader {
        active: shown
        sourceComponent: StatusLed { objectName: "working-led"; pulse: true }
    }
    StatusLed { objectName: "steady"; led: Metal.Off }
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  auto phase_now = [] { return pulse_clock().phase("working-led", PulseClock::Clock::now()); };
  QTest::qWait(100);
  EXPECT_GT(phase_now(), 0.0);  // the cycle began when the first light appeared
  // Make the light again: it carries on in the running cycle instead of starting at 0.675.
  scene.root()->setProperty("shown", false);
  QTest::qWait(20);
  scene.root()->setProperty("shown", true);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        double p = phase_now();
        return p > 0.7 && p < 0.8;
      },
      3000));
  QTest::qWait(40);
  QQuickItem* led = scene.item("working-led");
  ASSERT_NE(led, nullptr);
  EXPECT_NEAR(led->opacity(), led_pulse_opacity(phase_now()), 0.08);
  EXPECT_LT(led->opacity(), 0.5);
  EXPECT_EQ(scene.item("steady")->opacity(), 1.0);
  EXPECT_EQ(scene.item("working-led")->width(), 6);
}

}  // namespace
}  // namespace qc::metal
