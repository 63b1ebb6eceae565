// The Source Control page in an offscreen window while its tool check runs: a dropdown opened
// before the check ends stays open, and it and its menu stay where they were when the tool rows
// take the result (a click aimed at an entry lands on it).
#include <gtest/gtest.h>

#include <QPointer>

#include <future>

#include "ui/settings/settings_window_fixture.h"
#include "ui/settings/source_control/source_control_page.h"

namespace qc::ui {
namespace {

class SourceControlWindowTest : public testing::SettingsWindowFixture {
 protected:
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool released_once = false;

  // The check holds until the test lets it answer.
  void add_page_services(modules::ModuleHost& pages) override {
    pages.emplace<SourceControlServices>().run_checks = [done = released] {
      done.wait();
      return std::pair{git::ToolCheck{"Available", "2.39.5", true},
                       git::ToolCheck{std::string(git::kGhNotAuthenticated), "2.23.0", false}};
    };
  }
  void TearDown() override {
    if (!released_once) release.set_value();
    SettingsWindowFixture::TearDown();
  }
  // The first item whose element id starts with `prefix` (a row's ids may end in its index).
  static QQuickItem* find_shown(QQuickItem* at, const QString& prefix) {
    if (at->objectName().startsWith(prefix) && at->isVisible()) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find_shown(child, prefix)) return found;
    return nullptr;
  }
  QQuickItem* find_shown(const QString& prefix) { return find_shown(window->contentItem(), prefix); }
  bool settled_until(const std::function<bool()>& done) {
    const bool ok = QTest::qWaitFor(done, 60000);
    (void)QQuickTest::qWaitForPolish(window);
    return ok;
  }
};

TEST_F(SourceControlWindowTest, ADropdownOpenedDuringTheCheckStaysOpenAndInPlaceWhenItEnds) {
  view->showPage("source-control");
  auto* page = static_cast<SourceControlPage*>(view->page_object("source-control"));
  ASSERT_TRUE(page && page->checking());
  ASSERT_TRUE(settled_until([&] { return find_shown(QStringLiteral("writing-style")) != nullptr; }));
  QPointer<QQuickItem> dropdown = find_shown(QStringLiteral("writing-style"));
  QTest::mouseClick(window, Qt::LeftButton, {}, dropdown->mapToScene(dropdown->boundingRect().center()).toPoint());
  QPointer<QObject> menu = dropdown->property("menu").value<QObject*>();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(settled_until([&] { return menu->property("opened").toBool(); }));

  const QPointF before = dropdown->mapToScene(QPointF(0, 0));
  QQuickItem* first_entry = menu->property("contentItem").value<QQuickItem*>();
  const QPointF menu_before = first_entry ? first_entry->mapToScene(QPointF(0, 0)) : QPointF();
  release.set_value();
  released_once = true;
  ASSERT_TRUE(settled_until([&] { return !page->checking() && find_shown(QStringLiteral("tool-Git")) != nullptr; }));
  // A frame drawn with the result, so what the change set going has gone through.
  bool drawn = false;
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; });
  window->update();
  ASSERT_TRUE(settled_until([&] { return drawn; }));
  ASSERT_TRUE(dropdown) << "the row's control was made again";
  ASSERT_TRUE(menu);
  EXPECT_EQ(find_shown(QStringLiteral("writing-style")), dropdown.data());
  EXPECT_TRUE(menu->property("opened").toBool()) << "the menu closed as the check ended";
  EXPECT_TRUE(menu->property("visible").toBool());
  EXPECT_EQ(dropdown->mapToScene(QPointF(0, 0)), before) << "the rows above it changed height";
  ASSERT_TRUE(first_entry);
  EXPECT_EQ(first_entry->mapToScene(QPointF(0, 0)), menu_before);
}

}  // namespace
}  // namespace qc::ui
