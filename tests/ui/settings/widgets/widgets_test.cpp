#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ui/settings/widgets/settings_rows.h"
#include "ui/settings/widgets/small_widgets.h"

namespace qc::ui {
namespace {

TEST(Stepper, OffersOneStepWithinItsRangeAndNeverBelowZero) {
  struct Case {
    std::int64_t value, step, min, max;
    std::int64_t less, more;
    bool can_less, can_more;
  } cases[] = {
      {8, 1, 1, 3650, 7, 9, true, true},
      {1, 1, 1, 3650, 1, 2, false, true},          // at the minimum: minus disabled
      {3650, 1, 1, 3650, 3649, 3650, true, false},  // at the maximum: plus disabled
      {3649, 1, 1, 3650, 3648, 3650, true, true},
      {3, 30, 0, 86400, 0, 33, true, true},         // a step below zero stops at zero
      {20, 30, 0, 86400, 0, 50, true, true},
      {86390, 30, 0, 86400, 86360, 86400, true, true},
      {90, 1, 1, 90, 89, 90, true, false},
  };
  for (const Case& c : cases) {
    const RowPart p = stepper_part(QStringLiteral("s"), c.value, c.step, c.min, c.max, QStringLiteral("days"));
    EXPECT_EQ(p.less, c.less) << c.value;
    EXPECT_EQ(p.more, c.more) << c.value;
    EXPECT_EQ(p.can_less, c.can_less) << c.value;
    EXPECT_EQ(p.can_more, c.can_more) << c.value;
    EXPECT_EQ(p.text, "days");
  }
}

TEST(RelativeAge, WholeUnitsAndTheFutureAsNow) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{0, "just now"},   {59, "just now"},  {60, "1m ago"},    {3599, "59m ago"},
               {3600, "1h ago"},  {86399, "23h ago"}, {86400, "1d ago"}, {86400 * 9 + 5, "9d ago"}};
  for (const Case& c : cases) EXPECT_EQ(relative_age(c.seconds).toStdString(), c.text) << c.seconds;
  const auto now = std::chrono::system_clock::now();
  EXPECT_EQ(relative_age(now + std::chrono::hours(2), now), "just now");
  EXPECT_EQ(relative_age(now - std::chrono::minutes(5), now), "5m ago");
}

SettingRowData list_row(const char* id, bool on) {
  SettingRowData r;
  r.id = QString::fromLatin1(id);
  r.label = QString::fromLatin1(id);
  r.parts.push_back(switch_part(r.id + QStringLiteral("-switch"), on));
  return r;
}

// The list keeps its entries by position: a changed entry announces the roles that changed, the
// rest is inserted or removed at the end, and an unchanged render touches nothing.
TEST(SettingRowList, KeepsEntriesByPositionAndNamesTheChangedRoles) {
  SettingRowList list;
  list.set_rows({list_row("a", false), list_row("b", false), list_row("c", false)});
  QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(&list, &QAbstractItemModel::modelReset);

  EXPECT_EQ(list.set_rows({list_row("a", false), list_row("b", true), list_row("c", false)}), 1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
  EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{SettingRowData::PartsRole}) << "the switch alone";

  changed.clear();
  EXPECT_EQ(list.set_rows({list_row("a", false), list_row("b", true), list_row("c", false)}), 0);
  EXPECT_EQ(changed.count(), 0);

  // Another page: its rows take the places of the shown ones, one more at the end.
  EXPECT_EQ(list.set_rows({list_row("x", false), list_row("y", false), list_row("z", false), list_row("w", false)}), 4);
  EXPECT_EQ(changed.count(), 3);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
  EXPECT_EQ(list.set_rows({list_row("x", false)}), 3);
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
  EXPECT_EQ(removed.at(0).at(2).toInt(), 3);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(list.rows().front().id, "x");
}

// The page is one flat list: a header, then its rows; a new page takes the places of the shown
// entries, and a closed fold shows its header alone.
TEST(SettingsSectionList, OneFlatListOfHeadersAndRows) {
  SettingsSectionList sections;
  auto section = [](const char* id, std::vector<SettingRowData> rows, const char* kind = "card") {
    SettingsSectionData s;
    s.id = QString::fromLatin1(id);
    s.title = s.id;
    s.kind = QString::fromLatin1(kind);
    s.rows = std::move(rows);
    return s;
  };
  auto kind_at = [&](int i) {
    return sections.data(sections.index(i), SettingsSectionList::EntryKindRole).toString().toStdString();
  };
  sections.set_sections({section("one", {list_row("a", false)}), section("two", {list_row("b", false), list_row("c", false)})});
  ASSERT_EQ(sections.rowCount(), 5);
  EXPECT_EQ(kind_at(0), "head");
  EXPECT_EQ(kind_at(1), "row");
  EXPECT_EQ(kind_at(2), "head");
  EXPECT_TRUE(sections.data(sections.index(1), SettingsSectionList::AfterHeadRole).toBool());
  EXPECT_EQ(sections.data(sections.index(4), SettingsSectionList::CardIndexRole).toInt(), 1);
  EXPECT_EQ(sections.data(sections.index(4), SettingsSectionList::CardCountRole).toInt(), 2);
  EXPECT_EQ(sections.entry_of(QStringLiteral("c")), 4);
  EXPECT_EQ(sections.entry_of(QStringLiteral("two")), 2);
  EXPECT_EQ(sections.section_of(QStringLiteral("c")), 1);

  QSignalSpy reset(&sections, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&sections, &QAbstractItemModel::dataChanged);
  QSignalSpy removed(&sections, &QAbstractItemModel::rowsRemoved);
  // One switch: one entry, one role.
  EXPECT_EQ(sections.set_sections({section("one", {list_row("a", false)}),
                                   section("two", {list_row("b", true), list_row("c", false)})}), 1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 3);
  EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{SettingRowData::PartsRole});

  // An entry of another kind at a place (a header where a row was) is taken out and put in again,
  // so a view makes the item of its kind; the others change in place.
  QSignalSpy inserted(&sections, &QAbstractItemModel::rowsInserted);
  changed.clear();
  sections.set_sections({section("one", {list_row("a", false), list_row("a2", false)}),
                         section("two", {list_row("c", false)})});
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 2);
  EXPECT_EQ(removed.at(0).at(2).toInt(), 3) << "entries 2 and 3 changed kind";
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(kind_at(2), "row");
  EXPECT_EQ(kind_at(3), "head");
  EXPECT_EQ(sections.rowCount(), 5);
  removed.clear();

  // A closed fold: its header alone; the entries after it go.
  sections.set_sections({section("legacy", {list_row("x", false), list_row("y", false)}, "fold")});
  EXPECT_EQ(sections.rowCount(), 1);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(sections.rows(0).size(), 2u) << "the section keeps its rows for the code that asks";
  ASSERT_TRUE(sections.find_row(QStringLiteral("y")));
  EXPECT_FALSE(sections.entry_of(QStringLiteral("y"))) << "not shown";
}

}  // namespace
}  // namespace qc::ui
