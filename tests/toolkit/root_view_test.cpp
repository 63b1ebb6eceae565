#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "toolkit/qml_fixture.h"
#include "toolkit/root_view.h"

namespace qc::toolkit {
namespace {

const char* kFixture = R"(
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
  test::QmlWindow fx(kFixture);
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  RootViewBase* root = root_view(fx.window());
  ASSERT_TRUE(root);
  EXPECT_EQ(fx.find("field")->parentItem(), fx.find("root-content"));
  test::QmlWindow other(kFixture);
  ASSERT_TRUE(other.ok());
  EXPECT_NE(root_view(other.window()), root);
  EXPECT_EQ(root_view(nullptr), nullptr);
}

TEST(RootView, ToastsShowAndExpire) {
  test::QmlWindow fx(kFixture);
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
  const auto border = [&](int row) { return toasts->data(toasts->index(row), ToastModel::BorderRole).toString(); };
  EXPECT_NE(border(0), border(1));
  EXPECT_EQ(QStringList({toast_border_color("info"), toast_border_color("success"), toast_border_color("warning"),
                         toast_border_color("error")})
                .removeDuplicates(),
            0);
  EXPECT_EQ(toasts->toasts()[0].lifetime_ms, kDefaultToastLifetimeMs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fx.count_items("toast") == 2; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return toasts->count() == 1; }));
  EXPECT_EQ(toasts->toasts()[0].message, "Thread ID copied");
  toasts->dismiss(toasts->toasts()[0].id);
  EXPECT_EQ(toasts->count(), 0);
}

TEST(RootView, DialogTakesTheFocusAndAnswersEnterAndEscape) {
  test::QmlWindow fx(kFixture);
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

}  // namespace
}  // namespace qc::toolkit
