#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "toolkit/qml_fixture.h"
#include "toolkit/root_view.h"
#include "toolkit/root_view_look.h"
#include "ui/themes/palette.h"

namespace qc::toolkit {
namespace {

const char* kRootViewFixture = R"(
import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

Window {
    width: 480; height: 360
    RootView {
        anchors.fill: parent
        TextField { objectName: "field"; width: 200 }
    }
}
)";

TEST(RootView, ContentSitsInsideAndTheStateIsReachablePerWindow) {
  test::QmlWindow fx(kRootViewFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  RootViewBase* root = root_view(fx.window());
  ASSERT_TRUE(root);
  EXPECT_EQ(fx.find("field")->parentItem(), fx.find("root-content"));
  test::QmlWindow other(kRootViewFixture);
  ASSERT_TRUE(other.ok());
  EXPECT_NE(root_view(other.window()), root);
  EXPECT_EQ(root_view(nullptr), nullptr);
}

TEST(RootView, AToastsButtonRunsItsActionOnceAndTheToastGoes) {
  test::QmlWindow fx(kRootViewFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  ToastModel* toasts = root_view(fx.window())->toasts();
  int opened = 0;
  Toast pr;
  pr.kind = "success";
  pr.message = "Created PR #12";
  pr.action_id = "view-pr";
  pr.action_label = "View PR";
  pr.on_action = [&] { ++opened; };
  toasts->post(pr);
  toasts->post_message("no button");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fx.count_items("view-pr") == 1; }));
  QQuickItem* button = fx.find("view-pr");
  ASSERT_TRUE(button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->width() > 0 && button->isVisible(); }));
  QTest::qWait(50);
  QTest::mouseClick(fx.window(), Qt::LeftButton, {}, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(toasts->count(), 1);
  EXPECT_EQ(toasts->toasts()[0].message, "no button");
  toasts->triggerAction(toasts->toasts()[0].id);  // a toast without a button just goes
  EXPECT_EQ(toasts->count(), 0);
  EXPECT_EQ(opened, 1);
}

// A destructive button ("Delete anyway") wears the kit's danger face; others stay outlined.
TEST(RootView, AToastsDestructiveButtonTakesTheDangerFace) {
  test::QmlWindow fx(kRootViewFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  RootViewBase* root = root_view(fx.window());
  int asked = 0;
  Toast warning;
  warning.kind = "warning";
  warning.title = "Project is not empty";
  warning.action_id = "delete-anyway";
  warning.action_label = "Delete anyway";
  warning.action_danger = true;
  warning.on_action = [&] { ++asked; };
  root->toasts()->post(warning);
  Toast pr;
  pr.action_id = "view-pr";
  pr.action_label = "View PR";
  pr.on_action = [] {};
  root->toasts()->post(pr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fx.count_items("delete-anyway") == 1 && fx.count_items("view-pr") == 1; }));
  QQuickItem* danger = fx.find("delete-anyway");
  EXPECT_EQ(danger->property("color").value<QColor>(), root->look().danger_face);
  EXPECT_EQ(fx.find("view-pr")->property("color").value<QColor>().alpha(), 0);
  const auto centre = [&] { return danger->mapToScene(QPointF(danger->width() / 2, danger->height() / 2)).toPoint(); };
  // Once the layer has laid both toasts out.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return danger->width() > 0 && danger->isVisible() && QRect(0, 0, 480, 360).contains(centre()) &&
           fx.find("view-pr")->mapToScene(QPointF(0, 0)).y() > centre().y();
  }, 30000));
  QTest::mouseClick(fx.window(), Qt::LeftButton, {}, centre());
  EXPECT_EQ(asked, 1);
}

TEST(RootView, ToastsShowAndExpire) {
  test::QmlWindow fx(kRootViewFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  ToastModel* toasts = root_view(fx.window())->toasts();
  toasts->post_message("Thread ID copied");
  Toast quick;
  quick.kind = "error";
  quick.title = "Push failed";
  quick.message = "rejected";
  quick.lifetime_ms = 50;
  toasts->post(quick);
  ASSERT_EQ(toasts->count(), 2);
  EXPECT_EQ(toasts->toasts()[0].message, "Thread ID copied");
  // Each kind is told apart by its edge.
  const auto border = [&](int row) { return toasts->data(toasts->index(row), ToastModel::BorderRole).value<QColor>(); };
  EXPECT_NE(border(0), border(1));
  for (const metal::Palette* p : {&metal::bone(), &metal::graphite()}) {
    QStringList edges;
    for (const char* kind : {"info", "success", "warning", "error"}) edges << toast_border_color(kind, *p).name();
    EXPECT_EQ(edges.removeDuplicates(), 0) << edges.join(' ').toStdString();
  }
  EXPECT_EQ(toasts->toasts()[0].lifetime_ms, kDefaultToastLifetimeMs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fx.count_items("toast") == 2; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return toasts->count() == 1; }));
  EXPECT_EQ(toasts->toasts()[0].message, "Thread ID copied");
  toasts->dismiss(toasts->toasts()[0].id);
  EXPECT_EQ(toasts->count(), 0);
}

TEST(RootView, DialogTakesTheFocusAndAnswersEnterAndEscape) {
  test::QmlWindow fx(kRootViewFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  DialogModel* dialog = root_view(fx.window())->dialog();
  ASSERT_TRUE(fx.focus("field"));
  int confirmed = 0, closed = 0;
  auto open = [&](const char* title) {
    DialogContent content;
    content.title = title;
    content.text = "Sure?";
    content.confirm_text = "Go";
    content.on_confirm = [&] { ++confirmed; };
    content.on_close = [&] { ++closed; };
    dialog->show(std::move(content));
  };
  open("First");
  root_view(fx.window())->toasts()->post_message("Press Ctrl+Q again to quit.");
  EXPECT_TRUE(fx.find("dialog-layer")->isVisible());
  const QImage shot = fx.window()->grabWindow();
  EXPECT_FALSE(shot.isNull());
  shot.save(QString::fromStdString((test::screenshot_dir() / "root-view-dialog.png").string()));
  EXPECT_EQ(fx.window()->activeFocusItem(), fx.find("dialog"));
  QTest::keyClick(fx.window(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->is_open());
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(fx.window()->activeFocusItem(), fx.find("field"));  // the focus comes back

  open("Second");
  open("Third");  // one at a time: the second one is closed as dismissed
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(dialog->title(), "Third");
  QTest::keyClick(fx.window(), Qt::Key_Return);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(closed, 3);
  EXPECT_FALSE(fx.find("dialog-layer")->isVisible());
}

// Toasts and the dialog are drawn in the active palette: light in a light theme, dark in a dark one.
TEST(RootView, ToastsAndTheDialogTakeThePalettesColours) {
  test::QmlWindow fx(kRootViewFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  RootViewBase* root = root_view(fx.window());
  root->set_palette(&metal::bone());
  const RootViewLook light = root_view_look(metal::bone());
  EXPECT_GT(light.toast_background.lightnessF(), 0.8);
  EXPECT_GT(light.dialog_background.lightnessF(), 0.8);
  EXPECT_LT(light.toast_text.lightnessF(), 0.5);
  EXPECT_LT(light.dialog_title.lightnessF(), 0.5);

  Toast warning;
  warning.kind = "warning";
  warning.message = "Low disk space";
  root->toasts()->post(warning);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fx.count_items("toast") == 1; }));
  QQuickItem* toast = fx.find("toast");
  ASSERT_TRUE(toast);
  auto pixel_inside = [&] {
    const QPoint at = toast->mapToScene(QPointF(toast->width() - 4, toast->height() / 2)).toPoint();
    const QImage shot = fx.window()->grabWindow();
    return shot.rect().contains(at) ? shot.pixelColor(at) : QColor();
  };
  // The toast over the window's own colour (popover surfaces are a touch translucent).
  auto near = [&](const QColor& got, const QColor& toast_colour) {
    const QColor under = fx.window()->color();
    const double a = toast_colour.alphaF();
    auto channel = [&](double top, double bottom) { return int(std::lround(255 * (top * a + bottom * (1 - a)))); };
    return std::abs(got.red() - channel(toast_colour.redF(), under.redF())) <= 2 &&
           std::abs(got.green() - channel(toast_colour.greenF(), under.greenF())) <= 2 &&
           std::abs(got.blue() - channel(toast_colour.blueF(), under.blueF())) <= 2;
  };
  // Once the layer has laid the toast out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return near(pixel_inside(), light.toast_background); }, 1000))
      << pixel_inside().name().toStdString();
  EXPECT_EQ(toast->property("border").value<QObject*>()->property("color").value<QColor>(),
            toast_border_color("warning", metal::bone()));

  // The theme turns dark: the same toast follows, edge included.
  int borders_changed = 0;
  QObject::connect(root->toasts(), &ToastModel::dataChanged, [&] { ++borders_changed; });
  root->set_palette(&metal::graphite());
  EXPECT_EQ(borders_changed, 1);
  const RootViewLook dark = root_view_look(metal::graphite());
  EXPECT_LT(dark.toast_background.lightnessF(), 0.3);
  EXPECT_EQ(root->look().toast_background, dark.toast_background);
  EXPECT_TRUE(QTest::qWaitFor([&] { return near(pixel_inside(), dark.toast_background); }, 1000));
}

}  // namespace
}  // namespace qc::toolkit
