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

TEST(SettingsSectionList, ReusesSectionsByPositionAndFindsRowsBySection) {
  SettingsSectionList sections;
  auto section = [](const char* id, std::vector<SettingRowData> rows) {
    SettingsSectionData s;
    s.id = QString::fromLatin1(id);
    s.title = s.id;
    s.rows = std::move(rows);
    return s;
  };
  sections.set_sections({section("one", {list_row("a", false)}), section("two", {list_row("b", false)})});
  SettingRowList* first = sections.rows_of(0);
  QSignalSpy reset(&sections, &QAbstractItemModel::modelReset);
  sections.set_sections({section("three", {list_row("c", false), list_row("d", false)})});
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(sections.count(), 1);
  EXPECT_EQ(sections.rows_of(0), first) << "the row list stays, so its row items are reused";
  EXPECT_EQ(sections.section_of(QStringLiteral("d")), 0);
  EXPECT_EQ(sections.section_of(QStringLiteral("three")), 0);
  EXPECT_FALSE(sections.section_of(QStringLiteral("a")));
  ASSERT_TRUE(sections.find_row(QStringLiteral("c")));
  EXPECT_EQ(sections.find_row(QStringLiteral("c"))->part(QStringLiteral("c-switch"))->kind, RowPart::Kind::Switch);
}

}  // namespace
}  // namespace qc::ui
