// The settings window's page list over a real workspace, offscreen, while rows past the view are
// still waiting to be made: a page switch that shrinks the list lets them go quietly (a QML
// warning fails the test), also when the window closes before the rows' making was run.
#include <gtest/gtest.h>

#include <QWheelEvent>

#include "support/held_incubation.h"
#include "ui/settings/settings_window_fixture.h"

namespace qc::ui {
namespace {

class PageListWindowTest : public testing::SettingsWindowFixture {
 protected:
  test::HeldIncubation incubation;  // outlives the engine: the fixture's TearDown ends it
  QQmlIncubationController* incubation_controller() override { return &incubation; }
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
