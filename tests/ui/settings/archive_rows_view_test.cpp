// The Archive page's drawn rows in the settings window, offscreen, over a real workspace: what the
// accessibility tree reads of the rows in view (names, buttons, extents) after a scroll and after
// an unarchive, and that a click at a row's button, or its press action, brings back that row's
// thread and no other.
#include <gtest/gtest.h>

#include <QAccessible>

#include "session/session.h"
#include "ui/settings/archive/archive_rows_view.h"
#include "ui/settings/settings_window_fixture.h"

namespace qc::ui {
namespace {

class ArchiveRowsViewTest : public testing::SettingsWindowFixture {
 protected:
  static constexpr int kThreads = 40;
  ArchiveRowsView* rows = nullptr;
  QQuickItem* scroll = nullptr;

  // 40 archived threads in three projects, newest first by their number.
  void before_start() override {
    for (int i = 0; i < kThreads; ++i) {
      const std::filesystem::path project = root.path() / ("p" + std::to_string(i % 3));
      std::filesystem::create_directories(project);
      SavedThread t = test::thread_record(("t" + std::to_string(i)).c_str(), project.string());
      t.archived = true;
      t.updated = 1'700'000'000'000ull - std::uint64_t(i) * 60'000;
      write_thread(t);
    }
  }
  void SetUp() override {
    SettingsWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(ws->archived_threads().size(), std::size_t(kThreads));
    view->showPage("archive");
    settle();
    rows = qobject_cast<ArchiveRowsView*>(find(window->contentItem(), QStringLiteral("archive-rows")));
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->isVisible());
    scroll = find(window->contentItem(), QStringLiteral("settings-scroll"));
    ASSERT_TRUE(scroll);
  }
  QAccessibleInterface* list() { return QAccessible::queryAccessibleInterface(rows); }
  // The accessible rows' names, in order.
  QStringList names() {
    QStringList out;
    QAccessibleInterface* l = list();
    for (int i = 0; i < l->childCount(); ++i) out << l->child(i)->text(QAccessible::Name);
    return out;
  }
  // The archived threads' titles in the page's order: by project, in the listing's order.
  QStringList page_titles() {
    QStringList out;
    for (int s = 0; s < view->section_list().count(); ++s)
      for (const SettingRowData& r : view->section_list().rows(s)) out << r.label;
    return out;
  }
  QRect viewport() const {
    const QRectF r = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
    return QRect(window->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
  }
  void scroll_to(qreal y) {
    scroll->setProperty("contentY", y);
    settle();
  }
  std::vector<std::string> archived() {
    std::vector<std::string> out;
    for (const auto& [project, session] : ws->archived_threads()) out.push_back(session->title);
    return out;
  }
};

// The rows in view read in page order, each a list item with a push button; extents inside the
// viewport, one below the other; the same after a scroll, with the rows now in view.
TEST_F(ArchiveRowsViewTest, TheRowsInViewAreListItemsWithTheirButtons) {
  const QStringList all = page_titles();
  ASSERT_EQ(all.size(), kThreads);
  for (qreal y : {0.0, 1300.0}) {
    scroll_to(y);
    const QStringList shown = names();
    ASSERT_GE(shown.size(), 5) << "at " << y;
    const qsizetype first = all.indexOf(shown.front());
    ASSERT_GE(first, 0);
    EXPECT_EQ(shown, all.mid(first, shown.size())) << "at " << y;
    if (y > 0) {
      EXPECT_GT(first, 0) << "a scroll brings later rows";
    }
    QAccessibleInterface* l = list();
    QRect above;
    for (int i = 0; i < l->childCount(); ++i) {
      QAccessibleInterface* row = l->child(i);
      EXPECT_EQ(row->role(), QAccessible::ListItem);
      EXPECT_FALSE(row->state().invisible);
      EXPECT_EQ(row->parent(), l);
      const QRect r = row->rect();
      EXPECT_TRUE(viewport().intersects(r)) << row->text(QAccessible::Name).toStdString();
      EXPECT_TRUE(viewport().contains(r.adjusted(0, 1, 0, -1).center()));
      if (!above.isNull()) {
        EXPECT_GE(r.top(), above.bottom()) << "below the row before it";
      }
      above = r;
      ASSERT_EQ(row->childCount(), 1);
      QAccessibleInterface* button = row->child(0);
      EXPECT_EQ(button->role(), QAccessible::Button);
      EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Unarchive"));
      if (!button->rect().isEmpty()) {
        EXPECT_TRUE(r.contains(button->rect())) << "the button inside its row";
      }
      EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
      // The reader finds the row where it is drawn.
      EXPECT_EQ(l->childAt(r.center().x(), r.center().y()), row);
    }
  }
}

// A click at a row's button brings back that row's thread; the rows after it move up into its
// place and read their new ids; the press action of another row's button brings back that one.
TEST_F(ArchiveRowsViewTest, AnUnarchiveTakesTheClickedRowOnly) {
  scroll_to(900);
  QAccessibleInterface* l = list();
  // A row between two of its project's (a project's first row leaving could move the project
  // after the next one, whose first thread is then newer).
  const auto project = [](const QString& title) { return title.mid(title.lastIndexOf(QLatin1Char('t')) + 1).toInt() % 3; };
  const QStringList shown = names();
  int pick = -1;
  for (int i = 1; i + 1 < int(shown.size()) && pick < 0; ++i)
    if (project(shown[i - 1]) == project(shown[i]) && project(shown[i]) == project(shown[i + 1])) pick = i;
  ASSERT_GE(pick, 1) << shown.join(", ").toStdString();
  QAccessibleInterface* row = l->child(pick);
  const QString gone = row->text(QAccessible::Name);
  const QString next = l->child(pick + 1)->text(QAccessible::Name);
  const QRect place = row->rect();
  const QPoint at = window->mapFromGlobal(row->child(0)->rect().center());
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
  settle();
  std::vector<std::string> left = archived();
  EXPECT_EQ(left.size(), std::size_t(kThreads - 1));
  EXPECT_EQ(std::count(left.begin(), left.end(), gone.toStdString()), 0) << "the clicked row's thread is back";
  EXPECT_FALSE(names().contains(gone));
  // The row after it now stands where it stood, under the same id.
  l = list();
  QAccessibleInterface* moved = nullptr;
  for (int i = 0; i < l->childCount(); ++i)
    if (l->child(i)->text(QAccessible::Name) == next) moved = l->child(i);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->rect().top(), place.top());
  const auto box = rows->layout().box_at(rows->mapFromScene(window->mapFromGlobal(moved->rect().center())).y() +
                                         rows->content_y());
  ASSERT_TRUE(box);
  EXPECT_EQ(rows->row_label(*box), next);
  // Its id is its thread's place in the listing now.
  const auto listed = std::find(left.begin(), left.end(), next.toStdString());
  ASSERT_NE(listed, left.end());
  const QString id = QStringLiteral("archived-thread:%1").arg(listed - left.begin());
  EXPECT_EQ(rows->row_element(*box), id);
  const auto id_rect = rows->element_rect(id);
  ASSERT_TRUE(id_rect);
  EXPECT_EQ(rows->mapRectToScene(*id_rect).toRect().top(), window->mapFromGlobal(place.topLeft()).y());

  // The press action of the first row in view.
  const QString first = l->child(0)->text(QAccessible::Name);
  l->child(0)->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  settle();
  left = archived();
  EXPECT_EQ(left.size(), std::size_t(kThreads - 2));
  EXPECT_EQ(std::count(left.begin(), left.end(), first.toStdString()), 0);
  EXPECT_FALSE(names().contains(first));
}

// Every point of the page finds the entry drawn there (the gap above a project belongs to its
// header), as the painted listing of the entries in view has it.
TEST_F(ArchiveRowsViewTest, EveryPointOfThePageFindsTheEntryDrawnThere) {
  const ArchiveRowsLayout& layout = rows->layout();
  ASSERT_GT(layout.section_count(), 1);
  int found = 0;
  for (qreal y = 0; y < layout.height(); y += 2.5) {
    std::optional<ArchiveBox> drawn;
    for (const ArchiveBox& b : layout.between(y, y + 0.5))
      if (y >= b.y && y < b.bottom()) drawn = b;
    const auto at = layout.box_at(y);
    ASSERT_EQ(at.has_value(), drawn.has_value()) << "at " << y;
    if (!at) continue;
    ++found;
    EXPECT_EQ(at->kind, drawn->kind) << "at " << y;
    EXPECT_EQ(at->key, drawn->key) << "at " << y;
    EXPECT_EQ(at->section, drawn->section) << "at " << y;
    EXPECT_EQ(at->y, drawn->y) << "at " << y;
  }
  EXPECT_GT(found, 0);
  EXPECT_FALSE(layout.box_at(layout.height() + 1));
}

// A search jump to the archive lands on the first project's header and pulses there.
TEST_F(ArchiveRowsViewTest, ASearchJumpLandsOnTheFirstProject) {
  scroll_to(1300);
  view->setSearchText(QStringLiteral("Archived threads"));
  view->openResult(0);
  ASSERT_EQ(view->target_id(), QStringLiteral("archive"));
  for (int k = 0; k < 10; ++k) settle();
  EXPECT_LE(scroll->property("contentY").toDouble(), 0);
  QQuickItem* pulse = find(scroll, QStringLiteral("settings-target"));
  ASSERT_TRUE(pulse);
  EXPECT_TRUE(pulse->parentItem()->isVisible());
  const QRectF at = pulse->mapRectToItem(rows, QRectF(0, 0, pulse->width(), pulse->height()));
  const auto head = rows->layout().entry(0);
  ASSERT_TRUE(head);
  EXPECT_EQ(at.top() + rows->content_y(), head->top());
  EXPECT_EQ(at.height(), 28);
}

}  // namespace
}  // namespace qc::ui
