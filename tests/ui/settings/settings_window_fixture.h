#pragma once
// The settings window offscreen over a SettingsView of a real workspace, its pages registered in
// a pool of the test's own: a test writes its threads and adds its page services first.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include "store/settings_store.h"
#include "ui/settings/settings_pages_pool.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/settings_window_scene.h"
#include "workspace/workspace_fixture.h"

namespace qc::ui::testing {

class SettingsWindowFixture : public qc::test::WorkspaceFixture {
 protected:
  std::unique_ptr<Workspace> ws;
  modules::ModuleHost pool;
  std::unique_ptr<SettingsView> view;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> root_object;
  QQuickWindow* window = nullptr;

  // Before the workspace starts (its thread files).
  virtual void before_start() {}
  // After the pages are registered, before the view is made (their services).
  virtual void add_page_services(modules::ModuleHost&) {}
  // What makes the engine's incubated items; the engine's own when none.
  virtual QQmlIncubationController* incubation_controller() { return nullptr; }

  void SetUp() override {
    settings_store::reset_for_tests();
    before_start();
    ws = std::make_unique<Workspace>(std::nullopt, services());
    ws->start();
    jobs.wait_idle();
    qc::test::add_settings_page_modules(pool);
    add_page_services(pool);
    SettingsViewServices vs;
    vs.workspace = ws.get();
    vs.jobs = &jobs;
    vs.modules = &pool;
    view = std::make_unique<SettingsView>(std::move(vs));
    view->open();
    engine = std::make_unique<QQmlEngine>();
    if (QQmlIncubationController* controller = incubation_controller()) engine->setIncubationController(controller);
    QString error;
    root_object = qc::test::settings_window_scene(*engine, view.get(), &error);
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

}  // namespace qc::ui::testing
