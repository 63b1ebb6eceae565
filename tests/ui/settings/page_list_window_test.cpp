// The settings window's page list over a real workspace, offscreen, while rows past the view are
// still waiting to be made: a page switch that shrinks the list lets them go quietly (a QML
// warning fails the test), also when the window closes before the rows' making was run.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

#include "store/settings_store.h"
#include "support/held_incubation.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/settings_window_scene.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui {
namespace {

class PageListWindowTest : public test::WorkspaceFixture {
 protected:
  test::HeldIncubation incubation;  // outlives the engine
  std::unique_ptr<Workspace> ws;
  modules::ModuleHost pool;
  std::unique_ptr<SettingsView> view;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> root_object;
  QQuickWindow* window = nullptr;

  void SetUp() override {
    settings_store::reset_for_tests();
    ws = std::make_unique<Workspace>(std::nullopt, services());
    ws->start();
    jobs.wait_idle();
    test::add_settings_page_modules(pool);
    SettingsViewServices vs;
    vs.workspace = ws.get();
    vs.jobs = &jobs;
    vs.modules = &pool;
    view = std::make_unique<SettingsView>(std::move(vs));
    view->open();
    engine = std::make_unique<QQmlEngine>();
    engine->setIncubationController(&incubation);
    QString error;
    root_object = test::settings_window_scene(*engine, view.get(), &error);
    window = qobject_cast<QQuickWindow*>(root_object.get());
    ASSERT_TRUE(window) << error.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    root_object.reset();
    engine.reset();
    view.reset();
    ws.reset();
    jobs.wait_idle();
    settings_store::reset_for_tests();
  }
  static QQuickItem* find(QQuickItem* at, const QString& name) {
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  }
  void settle() {
    jobs.wait_idle();
    QTest::qWait(10);
    (void)QQuickTest::qWaitForPolish(window);
  }
};

TEST_F(PageListWindowTest, AShrinkingPageSwitchLetsGoOfRowsStillBeingMade) {
  view->showPage("general");
  settle();
  incubation.run();
  settle();
  QQuickItem* list = find(window->contentItem(), QStringLiteral("settings-scroll"));
  ASSERT_NE(list, nullptr);
  const int long_page = view->section_list().rowCount();
  ASSERT_GT(long_page, 12);
  // As the wheel's move down stops, the list asks for the entries past the view, which wait.
  const QPoint centre(700, 400);
  for (int k = 0; k < 4; ++k) {
    QWheelEvent wheel(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return incubation.incubatingObjectCount() > 0; }, 10000))
      << "no entry is waiting to be made";
  view->showPage("usage");
  settle();
  ASSERT_LT(view->section_list().rowCount(), long_page);
  root_object.reset();  // the quit, where the warning came
}

}  // namespace
}  // namespace qc::ui
