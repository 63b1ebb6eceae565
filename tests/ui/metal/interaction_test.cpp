// The kit's elements in a live offscreen window, driven by element id.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <functional>

#include "qml_scene.h"
#include "support/menu_rows.h"
#include "ui/metal/controls.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/shadow_list_value.h"
#include "ui/metal/theme.h"

namespace qc::metal {
namespace {

using testing::QmlScene;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal

Window {
    width: 480; height: 360
    property int clicks: 0
    property int disabledClicks: 0
    property var picked: undefined
    property bool flag: false
    property int tab: 0
    property string tip: ""
    color: ActivePalette.window_bg

    Column {
        x: 20; y: 20; spacing: 12
        Row {
            spacing: 8
            MetalButton { objectName: "save"; label: "Save"; style: Metal.Primary; onClicked: clicks++ }
            MetalButton { objectName: "nope"; label: "Nope"; disabled: true; onClicked: disabledClicks++ }
            CopyCodeButton { code: "echo hi" }
            MetalButton { objectName: "chip"; label: "Chip"; tooltip: tip }
        }
        Toggle { objectName: "auto-resume"; checked: flag; onToggleRequested: (value) => flag = value }
        SegmentedControl {
            objectName: "usage-tab"
            choices: [{value: 0, label: "Cost"}, {value: 1, label: "Tokens"}, {value: 2, label: "Limits"}]
            current: tab
            onActivated: (value) => tab = value
        }
        ChoiceDropdown {
            objectName: "time-format"
            choices: [{value: 0, label: "System default"}, {value: 1, label: "12-hour"}, {value: 2, label: "24-hour"}]
            current: 1
            onActivated: (value) => picked = value
        }
        ChoiceDropdown {
            objectName: "diff-collapsed"
            choices: [{value: 0, label: "Expanded"}, {value: 1, label: "Collapsed"}]
            current: 5
        }
    }
}
)QML";

class Interaction : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<QmlScene>(kScene);
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }
  int prop(const char* name) const { return scene->root()->property(name).toInt(); }
  std::unique_ptr<QmlScene> scene;
};

TEST_F(Interaction, EnabledButtonRunsItsHandlerAndDisabledDoesNot) {
  ASSERT_TRUE(scene->click("save"));
  ASSERT_TRUE(scene->click("save"));
  EXPECT_EQ(prop("clicks"), 2);
  ASSERT_TRUE(scene->click("nope"));
  EXPECT_EQ(prop("disabledClicks"), 0);
  EXPECT_NEAR(scene->item("nope")->opacity(), 0.4, 1e-6);
  // A labelled Regular button is its text plus 15 on each side, 32 high.
  QQuickItem* save = scene->item("save");
  EXPECT_EQ(save->height(), 32);
  QQuickItem* label = save->findChild<QQuickItem*>("label");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(save->width(), label->implicitWidth() + 30, 1.0);  // layouts round up to whole pixels
}

// Screen readers hear a disabled button as disabled, with nothing to press.
TEST_F(Interaction, ADisabledButtonIsDisabledToScreenReaders) {
  QAccessibleInterface* nope = QAccessible::queryAccessibleInterface(scene->item("nope"));
  ASSERT_TRUE(nope);
  EXPECT_EQ(nope->role(), QAccessible::Button);
  EXPECT_EQ(nope->text(QAccessible::Name), "Nope");
  EXPECT_TRUE(nope->state().disabled);
  ASSERT_TRUE(nope->actionInterface());
  EXPECT_TRUE(nope->actionInterface()->actionNames().isEmpty());
  QAccessibleInterface* save = QAccessible::queryAccessibleInterface(scene->item("save"));
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->state().disabled);
  save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(prop("clicks"), 1) << "an enabled one presses as a click does";
  scene->item("nope")->setProperty("disabled", false);
  EXPECT_FALSE(nope->state().disabled) << "and follows the button";
}

TEST_F(Interaction, HoldingAButtonDownShowsThePressedFace) {
  QQuickItem* save = scene->item("save");
  const QPoint centre = save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint();
  auto face_top = [&] { return save->property("look").toMap().value("top").value<QColor>(); };
  const Palette& p = scene->theme().palette();
  EXPECT_EQ(face_top(), to_qcolor(p.primary_top));
  QTest::mousePress(scene->window(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(face_top(), to_qcolor(p.primary_pressed_top));
  QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(face_top(), to_qcolor(p.primary_top));
  EXPECT_EQ(prop("clicks"), 1);
}

// Every image a button holds loads its source, shown or not: one without a caret asks for no
// chevron, neither when made nor when its look changes under the pointer.
TEST_F(Interaction, OnlyAButtonWithACaretAsksForTheChevron) {
  const auto sources = [](QQuickItem* button) {
    QStringList out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
      if (at->inherits("QQuickImage")) out << at->property("source").toUrl().toString();
      for (QQuickItem* child : at->childItems()) walk(child);
    };
    walk(button);
    return out;
  };
  const auto asks_for_chevron = [&](QQuickItem* button) {
    return sources(button).filter(QStringLiteral("chevron-down")).size();
  };
  QQuickItem* save = scene->item("save");
  ASSERT_TRUE(save);
  EXPECT_EQ(asks_for_chevron(save), 0) << sources(save).join(", ").toStdString();
  QTest::mouseMove(scene->window(), save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint());
  EXPECT_TRUE(save->property("hovered").toBool());
  EXPECT_EQ(asks_for_chevron(save), 0);
  QQuickItem* dropdown = scene->item("time-format");
  ASSERT_TRUE(dropdown);
  EXPECT_EQ(asks_for_chevron(dropdown), 1);
}

TEST_F(Interaction, SwitchReportsTheOppositeAndShowsWhatItIsGiven) {
  QQuickItem* track = scene->item("auto-resume");
  QQuickItem* knob = track->findChild<QQuickItem*>("knob");
  // The track and knob show the look of the state they are given: gradient and shadows.
  const Palette& p = scene->theme().palette();
  auto shows = [&](bool on) {
    const ToggleLook look = toggle_look(p, on);
    EXPECT_EQ(knob->x(), look.knob_x) << on;
    EXPECT_EQ(track->property("gradientFrom").value<QColor>(), to_qcolor(look.track_top)) << on;
    EXPECT_EQ(track->property("gradientTo").value<QColor>(), to_qcolor(look.track_bottom)) << on;
    EXPECT_EQ(knob->property("gradientFrom").value<QColor>(), to_qcolor(look.knob_top)) << on;
    EXPECT_EQ(shadow_list_from(track->property("shadows")), look.track_shadows ? *look.track_shadows : ShadowList{}) << on;
    EXPECT_EQ(shadow_list_from(knob->property("shadows")), look.knob_shadows ? *look.knob_shadows : ShadowList{}) << on;
  };
  shows(false);
  EXPECT_EQ(knob->x(), 3);
  ASSERT_TRUE(scene->click("auto-resume"));
  EXPECT_TRUE(scene->root()->property("flag").toBool());
  EXPECT_EQ(knob->x(), 19);
  shows(true);
  ASSERT_TRUE(scene->click("auto-resume"));
  EXPECT_FALSE(scene->root()->property("flag").toBool());
  EXPECT_EQ(knob->x(), 3);
  shows(false);
}

TEST_F(Interaction, SegmentedControlSwitches) {
  ASSERT_TRUE(scene->click(indexed_id("usage-tab", 2)));
  EXPECT_EQ(prop("tab"), 2);
  ASSERT_TRUE(scene->click(indexed_id("usage-tab", 0)));
  EXPECT_EQ(prop("tab"), 0);
  // The track hugs its segments: their widths, two gaps of 2 and padding 3 on each side.
  QQuickItem* track = scene->item("usage-tab");
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += scene->item(indexed_id("usage-tab", i))->width();
  EXPECT_NEAR(track->width(), sum + 4 + 6, 0.01);
  EXPECT_EQ(track->height(), 30);
}

TEST_F(Interaction, DropdownOpensChecksAndPicks) {
  QQuickItem* trigger = scene->item("time-format");
  EXPECT_EQ(trigger->property("label").toString(), "12-hour");
  EXPECT_EQ(trigger->height(), 26);
  ASSERT_TRUE(scene->click("time-format"));
  QObject* popup = scene->root()->findChild<QObject*>("dropdown-menu:time-format");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->property("opened").toBool() || popup->property("visible").toBool());
  EXPECT_TRUE(trigger->property("selected").toBool());  // the open trigger looks pressed in
  EXPECT_GE(popup->property("width").toDouble(), 200);
  QTest::qWait(50);
  const QString item1 = indexed_id("dropdown-menu:time-format", 1);
  QQuickItem* checked = scene->item(item1);
  ASSERT_NE(checked, nullptr);
  EXPECT_TRUE(checked->property("checked").toBool());
  EXPECT_FALSE(scene->item(indexed_id("dropdown-menu:time-format", 2))->property("checked").toBool());
  ASSERT_TRUE(scene->click(indexed_id("dropdown-menu:time-format", 2)));
  EXPECT_EQ(prop("picked"), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 2000));
  EXPECT_FALSE(trigger->property("selected").toBool());
}

// One row of a dropdown is lit at a time: the one the pointer last came onto, and the keys walk
// on from there.
TEST_F(Interaction, ADropdownLightsOneRowAtATime) {
  const auto row = [&](int i) { return scene->item(indexed_id("dropdown-menu:time-format", i)); };
  const auto lit = [&] {
    std::vector<int> rows;
    for (int i = 0; row(i); ++i)
      if (test::lit_row(row(i))) rows.push_back(i);
    return rows;
  };
  // Whether the lit rows come to be `want`, as the window draws what it was given.
  const auto lights = [&](std::vector<int> want) {
    return QTest::qWaitFor([&] { return lit() == want; }, 2000);
  };
  const auto key = [&](Qt::Key k) { QTest::keyClick(scene->window(), k); };
  ASSERT_TRUE(scene->click("time-format"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row(2) && row(2)->isVisible(); }, 2000));
  EXPECT_TRUE(lights({})) << "nothing is lit as the menu opens";

  test::move_onto(scene->window(), row(0));
  EXPECT_TRUE(lights({0})) << "the row the pointer came onto";
  key(Qt::Key_Down);
  EXPECT_TRUE(lights({1})) << "Down walks on from the pointer's row, which goes dark";

  test::move_onto(scene->window(), row(2));
  EXPECT_TRUE(lights({2})) << "the pointer takes the highlight back";
  key(Qt::Key_Up);
  EXPECT_TRUE(lights({1}));
  key(Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return prop("picked") == 1; }, 2000)) << "Enter picks the lit row";
}

TEST_F(Interaction, DropdownWithNoMatchingChoiceKeepsItsLabelPadding) {
  QQuickItem* trigger = scene->item("diff-collapsed");
  EXPECT_EQ(trigger->property("label").toString(), "");
  EXPECT_EQ(trigger->height(), 26);
  // Padding 11 on each side around the empty label, the gap of 6 and the 12 px chevron.
  EXPECT_EQ(trigger->width(), 11 + 0 + 6 + 12 + 11);
}

TEST_F(Interaction, CopyButtonPutsTheCodeOnTheClipboard) {
  const QString id = copy_code_id("echo hi");
  QQuickItem* button = scene->item(id);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->width(), 22);
  EXPECT_EQ(button->height(), 22);
  ASSERT_TRUE(scene->click(id));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "echo hi");
}

// A trigger's tooltip is empty while its popover is open; when the popover closes under the
// pointer the tooltip comes back with its text (it showed an empty box before).
TEST_F(Interaction, ATooltipThatGetsItsTextUnderThePointerShowsTheText) {
  QQuickItem* chip = scene->item("chip");
  ASSERT_NE(chip, nullptr);
  QTest::mouseMove(scene->window(), chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
  QTest::qWait(50);
  scene->root()->setProperty("tip", QStringLiteral("Choose model"));
  // The attached tooltips share one instance, which the engine keeps.
  auto shown_tip = [&]() -> QObject* {
    for (QObject* o : scene->engine().findChildren<QObject*>())
      if (o->inherits("QQuickToolTip") && o->property("visible").toBool()) return o;
    return nullptr;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown_tip() != nullptr; }, 3000));
  EXPECT_EQ(shown_tip()->property("text").toString(), "Choose model");
}

}  // namespace
}  // namespace qc::metal

namespace qc::metal {
namespace {

// A menu of Qt's own walked by the keyboard: End and Home reach the last and first entries that
// can be chosen, past separators and disabled entries; Down stays Qt's.
TEST(MetalMenuKeys, HomeEndAndPagesReachTheUsableEnds) {
  testing::QmlScene scene(R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorline.Metal
Window {
    width: 400; height: 600
    MetalMenu {
        id: menu
        objectName: "menu"
        MenuItem { text: "Off"; enabled: false }
        MenuItem { text: "First" }
        MenuSeparator {}
        MenuItem { text: "Second" }
        MenuItem { text: "Third" }
        MenuItem { text: "Last" }
        MenuSeparator {}
        MenuItem { text: "Off too"; enabled: false }
    }
    Component.onCompleted: menu.open()
}
)QML");
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  QObject* menu = scene.object("menu");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
  auto press = [&](Qt::Key key) {
    QTest::keyClick(scene.window(), key);
    return menu->property("currentIndex").toInt();
  };
  EXPECT_EQ(press(Qt::Key_End), 5);
  EXPECT_EQ(press(Qt::Key_Home), 1);
  EXPECT_EQ(press(Qt::Key_Down), 3);  // Qt's own step, past the separator
  EXPECT_EQ(press(Qt::Key_PageDown), 5);
  EXPECT_EQ(press(Qt::Key_PageUp), 1);
  EXPECT_TRUE(menu->property("opened").toBool());
}

}  // namespace
}  // namespace qc::metal
