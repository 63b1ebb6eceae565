#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>
#include <QtQuick/QQuickItem>

#include <memory>

#include "main/window_toast.h"
#include "toolkit/qml_fixture.h"
#include "toolkit/root_view.h"

namespace qc {
namespace {

TEST(WindowToast, ButtonsOpenOnlyAWebAddressOrRunTheProgramsOwn) {
  std::vector<QString> opened;
  auto open = [&](const QString& url) { opened.push_back(url); };
  const auto pr = window_toast({"success", "", "Created PR #3", ToastLink{"view-pr", "View PR", "https://h/o/r/pull/3"}}, open);
  EXPECT_EQ(pr.kind, "success");
  EXPECT_EQ(pr.message, "Created PR #3");
  EXPECT_EQ(pr.action_id, "view-pr");
  EXPECT_EQ(pr.action_label, "View PR");
  ASSERT_TRUE(pr.on_action);
  pr.on_action();
  EXPECT_EQ(opened, (std::vector<QString>{"https://h/o/r/pull/3"}));

  // gh's output is outside input: anything but a plain web address gets no button.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-x", "https://h/a b", "http://", "ftp://h/x",
                          "https://h/x\nrm -rf"}) {
    const auto t = window_toast({"success", "", "Created PR #", ToastLink{"view-pr", "View PR", url}}, open);
    EXPECT_TRUE(t.action_label.isEmpty()) << url;
    EXPECT_FALSE(t.on_action) << url;
  }
  // A button of the program's own runs what it was given, drawn in the danger style when asked.
  int asked = 0;
  WorkspaceToast warning{"warning", "Project is not empty", "Delete all threads in this project before removing it."};
  warning.button = ToastButton{"delete-anyway", "Delete anyway", [&] { ++asked; }, true};
  const auto button = window_toast(warning, open);
  EXPECT_EQ(button.kind, "warning");
  EXPECT_EQ(button.action_id, "delete-anyway");
  EXPECT_EQ(button.action_label, "Delete anyway");
  EXPECT_TRUE(button.action_danger);
  ASSERT_TRUE(button.on_action);
  button.on_action();
  EXPECT_EQ(asked, 1);
  EXPECT_GT(button.lifetime_ms, toolkit::kDefaultToastLifetimeMs) << "long enough to reach the button";

  const auto plain = window_toast({"error", "Action failed", "rejected"}, open);
  EXPECT_EQ(plain.title, "Action failed");
  EXPECT_FALSE(plain.on_action);
  EXPECT_EQ(opened.size(), 1u);
}

// A failure's toast ("Action failed" of a pull request that could not be made) stays until the
// user dismisses it; the others go by themselves.
TEST(WindowToast, AnErrorStaysUntilDismissed) {
  const auto open = [](const QString&) {};
  struct Case {
    WorkspaceToast toast;
    bool stays;
  };
  const Case cases[] = {
      {{"error", "Action failed", "gh: pull request create failed"}, true},
      {{"error", "Couldn't add the project", "no such folder", ToastLink{"view-pr", "View PR", "https://h/p/1"}}, true},
      {{"success", "", "Created PR #3", ToastLink{"view-pr", "View PR", "https://h/o/r/pull/3"}}, false},
      {{"success", "Thread ID copied", "t1"}, false},
      {{"info", "Commit", "Branch is up to date. No action needed."}, false},
      {{"warning", "Thread title cannot be empty", ""}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(window_toast(c.toast, open).lifetime_ms <= 0, c.stays) << c.toast.title;

  test::QmlWindow fx(R"(
import QtQuick
import Quorline.Toolkit
Window { width: 480; height: 360; RootView { anchors.fill: parent } }
)");
  ASSERT_TRUE(fx.ok()) << fx.error().toStdString();
  toolkit::ToastModel* toasts = toolkit::root_view(fx.window())->toasts();
  toasts->post(window_toast(cases[0].toast, open));
  toolkit::Toast brief;
  brief.message = "gone soon";
  brief.lifetime_ms = 50;
  toasts->post(brief);
  // Well past the short toast's end the error is still there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return toasts->count() == 1; }, 30'000));
  EXPECT_EQ(toasts->toasts()[0].title, "Action failed");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fx.count_items("toast") == 1; }, 30'000));
  auto* close = qobject_cast<QQuickItem*>(fx.find("toast-close"));
  ASSERT_TRUE(close);
  QTest::mouseClick(fx.window(), Qt::LeftButton, {}, close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
  EXPECT_TRUE(QTest::qWaitFor([&] { return toasts->count() == 0; }, 30'000));
}

// The saved threads may be restored while the root view still compiles: what they say then waits
// for the root and comes before what is said later; once the window is gone nothing is posted.
TEST(WindowToast, ToastsBeforeTheRootViewWaitForIt) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  auto window = std::make_unique<QQuickView>(&engine, nullptr);
  auto* toasts = new WindowToasts(*window);
  const auto post = toasts->poster();
  post({"error", "Couldn't read the threads", "first"});
  post({"info", "", "second"});
  toasts->root_made();  // no root yet: they keep waiting

  auto* component = new QQmlComponent(&engine, window.get());
  component->setData("import QtQuick\nimport Quorline.Toolkit\nRootView { width: 200; height: 100 }", QUrl());
  ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
  window->setContent(QUrl(), component, component->create());
  toolkit::RootViewBase* root = toolkit::root_view(window.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->toasts()->count(), 0);
  toasts->root_made();
  post({"success", "", "third"});
  toasts->root_made();  // nothing shown twice
  QStringList messages;
  for (const auto& t : root->toasts()->toasts()) messages << t.message;
  EXPECT_EQ(messages, (QStringList{"first", "second", "third"}));
  EXPECT_EQ(root->toasts()->toasts()[0].lifetime_ms, 0) << "shown as the window shows every error";

  window.reset();
  post({"info", "", "after the window"});  // must not crash
}

}  // namespace
}  // namespace qc
