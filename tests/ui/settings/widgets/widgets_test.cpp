#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "ui/settings/widgets/row_part_objects.h"
#include "ui/settings/widgets/settings_rows.h"
#include "ui/settings/widgets/small_widgets.h"

namespace qc::ui {
namespace {

// A part whose one field changes announces that field's property and no other, field by field.
TEST(RowPartObjects, EachChangedFieldAnnouncesItsOwnPropertyAlone) {
  using Change = std::function<void(RowPart&)>;
  const std::pair<const char*, Change> cases[] = {
      {"kind", [](RowPart& p) { p.kind = RowPart::Kind::Switch; }},
      {"id", [](RowPart& p) { p.id = QStringLiteral("other"); }},
      {"label", [](RowPart& p) { p.label = QStringLiteral("Other"); }},
      {"icon", [](RowPart& p) { p.icon = QStringLiteral("x"); }},
      {"tooltip", [](RowPart& p) { p.tooltip = QStringLiteral("tip"); }},
      {"text", [](RowPart& p) { p.text = QStringLiteral("more text"); }},
      {"placeholder", [](RowPart& p) { p.placeholder = QStringLiteral("e.g."); }},
      {"key", [](RowPart& p) { p.key = QStringLiteral("other_key"); }},
      {"tone", [](RowPart& p) { p.tone = RowPart::Tone::Danger; }},
      {"checked", [](RowPart& p) { p.checked = true; }},
      {"disabled", [](RowPart& p) { p.disabled = true; }},
      {"dimmed", [](RowPart& p) { p.dimmed = true; }},
      {"masked", [](RowPart& p) { p.masked = true; }},
      {"width", [](RowPart& p) { p.width = 200; }},
      {"size", [](RowPart& p) { p.size = 14; }},
      {"number", [](RowPart& p) { p.number = 7; }},
      {"less", [](RowPart& p) { p.less = 1; }},
      {"more", [](RowPart& p) { p.more = 9; }},
      {"canLess", [](RowPart& p) { p.can_less = true; }},
      {"canMore", [](RowPart& p) { p.can_more = true; }},
      {"current", [](RowPart& p) { p.current = 1; }},
      {"choices", [](RowPart& p) { p.choices[1].label = QStringLiteral("B!"); }},
      {"menu", [](RowPart& p) { p.menu[0].checked = true; }},
  };
  RowPart base = text_part(QStringLiteral("text"));
  base.choices = {{0, QStringLiteral("A")}, {1, QStringLiteral("B")}};
  base.menu = {{RowMenuEntry::Kind::Item, QStringLiteral("Open"), false, false, {}, {}}};
  const QMetaObject& meta = RowPartObject::staticMetaObject;
  for (const auto& [name, change] : cases) {
    RowPartObject part;
    part.set(base);
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
      const QMetaProperty property = meta.property(i);
      spies.emplace_back(QString::fromLatin1(property.name()),
                         std::make_unique<QSignalSpy>(&part, property.notifySignal()));
    }
    RowPart changed = base;
    change(changed);
    part.set(changed);
    for (const auto& [property, spy] : spies)
      EXPECT_EQ(spy->count(), property == QLatin1String(name) ? 1 : 0) << "changing " << name << ", " << property.toStdString();
  }
}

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
  // One switch: one entry, announced by its switch alone.
  auto* b_parts = qobject_cast<RowPartList*>(sections.data(sections.index(3), SettingsSectionList::PartListRole).value<QObject*>());
  ASSERT_NE(b_parts, nullptr);
  QSignalSpy b_checked(b_parts->at(0), SIGNAL(checkedChanged()));
  EXPECT_EQ(sections.set_sections({section("one", {list_row("a", false)}),
                                   section("two", {list_row("b", true), list_row("c", false)})}), 1);
  EXPECT_EQ(changed.count(), 0) << "no role of the row changed";
  EXPECT_EQ(b_checked.count(), 1);
  EXPECT_TRUE(b_parts->at(0)->property("checked").toBool());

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

// The change signals a part sent, by property name.
class PartSignals {
 public:
  explicit PartSignals(QObject* part) {
    const QMetaObject* meta = part->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
      spies_.emplace_back(QString::fromLatin1(meta->property(i).name()),
                          std::make_unique<QSignalSpy>(part, meta->property(i).notifySignal()));
  }
  QStringList fired() const {
    QStringList out;
    for (const auto& [name, spy] : spies_)
      if (spy->count() > 0) out << name;
    return out;
  }

 private:
  std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies_;
};

// A shown row's parts are objects that stay while its entry does: a click changes the one field
// of the one part it changed, and a part the row keeps keeps its object.
TEST(SettingsSectionList, ARowsPartsKeepTheirObjectsAndAnnounceOnlyWhatChanged) {
  SettingsSectionList sections;
  auto row = [](const char* id, bool on, bool with_button) {
    SettingRowData r = list_row(id, on);
    if (with_button) r.parts.push_back(button_part(r.id + QStringLiteral("-open"), QStringLiteral("Open")));
    return r;
  };
  auto page = [](std::vector<SettingRowData> rows) {
    SettingsSectionData s;
    s.id = QStringLiteral("section");
    s.rows = std::move(rows);
    return std::vector<SettingsSectionData>{std::move(s)};
  };
  auto parts_at = [&](int entry) {
    return qobject_cast<RowPartList*>(sections.data(sections.index(entry), SettingsSectionList::PartListRole).value<QObject*>());
  };
  sections.set_sections(page({row("a", false, false), row("b", false, true)}));
  EXPECT_EQ(parts_at(0), nullptr) << "a header has none";
  RowPartList* a = parts_at(1);
  RowPartList* b = parts_at(2);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(b->count(), 2);
  QObject* b_switch = b->at(0);
  QObject* b_button = b->at(1);
  EXPECT_EQ(b_switch->property("kind").toString(), "switch");
  EXPECT_EQ(b_switch->property("id").toString(), "b-switch");
  EXPECT_EQ(b_button->property("label").toString(), "Open");
  PartSignals a_signals(a->at(0));
  PartSignals switch_signals(b_switch);
  PartSignals button_signals(b_button);
  QSignalSpy changed(&sections, &QAbstractItemModel::dataChanged);
  QSignalSpy count_changed(b, &RowPartList::countChanged);

  EXPECT_EQ(sections.set_sections(page({row("a", false, false), row("b", true, true)})), 1);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(parts_at(2), b);
  EXPECT_EQ(b->at(0), b_switch);
  EXPECT_EQ(b->at(1), b_button);
  EXPECT_EQ(switch_signals.fired(), QStringList{"checked"});
  EXPECT_TRUE(b_switch->property("checked").toBool());
  EXPECT_EQ(button_signals.fired(), QStringList{});
  EXPECT_EQ(a_signals.fired(), QStringList{});
  EXPECT_EQ(count_changed.count(), 0);

  // The button goes: the switch keeps its object; past the end is a blank part of no kind.
  EXPECT_EQ(sections.set_sections(page({row("a", false, false), row("b", true, false)})), 1);
  EXPECT_EQ(b->count(), 1);
  EXPECT_EQ(count_changed.count(), 1);
  EXPECT_EQ(b->at(0), b_switch);
  EXPECT_EQ(switch_signals.fired(), QStringList{"checked"}) << "nothing more";
  EXPECT_EQ(b->at(1)->property("kind").toString(), "");

  // A row that goes takes its entry's list aside; the row that later takes a new entry shows its
  // own parts, whichever list it gets.
  sections.set_sections(page({row("a", false, false)}));
  ASSERT_EQ(sections.rowCount(), 2);
  sections.set_sections(page({row("a", false, false), row("c", true, true)}));
  RowPartList* c = parts_at(2);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->count(), 2);
  EXPECT_EQ(c->at(0)->property("id").toString(), "c-switch");
  EXPECT_TRUE(c->at(0)->property("checked").toBool());
  EXPECT_EQ(c->at(1)->property("id").toString(), "c-open");
  EXPECT_EQ(parts_at(1), a);
}

// A card's row with a label, a description and at most one button, and no id a search jumps to,
// is an "item" (drawn by a lighter delegate); when it gains more it is put in again as a row, as
// a view keeps the item it made for an entry's kind.
TEST(SettingsSectionList, PlainRowsOfOneButtonAreItems) {
  auto row = [](const char* key, const char* id, std::vector<RowPart> parts) {
    SettingRowData r;
    r.key = QString::fromLatin1(key);
    r.id = QString::fromLatin1(id);
    r.label = r.key;
    r.description = QStringLiteral("Archived 3h ago");
    for (RowPart& p : parts) r.parts.push_back(std::move(p));
    return r;
  };
  const RowPart unarchive = button_part(QStringLiteral("unarchive-thread"), QStringLiteral("Unarchive"));
  auto page = [&](std::vector<SettingRowData> rows, const char* kind = "card") {
    SettingsSectionData s;
    s.id = QStringLiteral("archive");
    s.kind = QString::fromLatin1(kind);
    s.rows = std::move(rows);
    return std::vector<SettingsSectionData>{std::move(s)};
  };
  SettingsSectionList sections;
  auto kind_at = [&](int i) {
    return sections.data(sections.index(i), SettingsSectionList::EntryKindRole).toString().toStdString();
  };
  SettingRowData noted = row("d", "", {unarchive});
  noted.note = QStringLiteral("Busy");
  sections.set_sections(page({row("a", "", {unarchive}), row("b", "", {}), row("c", "search-target", {unarchive}), noted,
                              row("e", "", {unarchive, unarchive}), row("f", "", {switch_part(QStringLiteral("s"), true)})}));
  EXPECT_EQ(kind_at(1), "item");
  EXPECT_EQ(kind_at(2), "item") << "no control at all";
  EXPECT_EQ(kind_at(3), "row") << "a search target";
  EXPECT_EQ(kind_at(4), "row") << "a note";
  EXPECT_EQ(kind_at(5), "row") << "two buttons";
  EXPECT_EQ(kind_at(6), "row") << "a switch";

  QSignalSpy removed(&sections, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(&sections, &QAbstractItemModel::rowsInserted);
  SettingRowData a = row("a", "", {unarchive});
  a.note = QStringLiteral("Busy");
  sections.set_sections(page({a, row("b", "", {}), row("c", "search-target", {unarchive}), noted,
                              row("e", "", {unarchive, unarchive}), row("f", "", {switch_part(QStringLiteral("s"), true)})}));
  EXPECT_EQ(kind_at(1), "row");
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
  EXPECT_EQ(removed.at(0).at(2).toInt(), 1);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
  EXPECT_EQ(sections.rowCount(), 7);

  sections.set_sections(page({row("a", "", {unarchive})}, "plain"));
  EXPECT_EQ(kind_at(1), "row") << "outside a card";
}

TEST(SettingsSectionList, ARowTakenOutIsTakenOutAloneAndTheRestKeepTheirItems) {
  SettingsSectionList sections;
  auto page = [](std::initializer_list<const char*> first, std::initializer_list<const char*> second) {
    std::vector<SettingsSectionData> out(2);
    out[0].id = QStringLiteral("one");
    out[1].id = QStringLiteral("two");
    for (const char* id : first) out[0].rows.push_back(list_row(id, false));
    for (const char* id : second) out[1].rows.push_back(list_row(id, false));
    return out;
  };
  sections.set_sections(page({"a", "b", "c", "d"}, {"e", "f"}));
  QSignalSpy changed(&sections, &QAbstractItemModel::dataChanged);
  QSignalSpy removed(&sections, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(&sections, &QAbstractItemModel::rowsInserted);
  // b out: its entry alone goes; c and d take the card places before theirs, the others keep all.
  EXPECT_EQ(sections.set_sections(page({"a", "c", "d"}, {"e", "f"})), 1 + 3);
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 2);
  EXPECT_EQ(removed.at(0).at(2).toInt(), 2);
  EXPECT_EQ(inserted.count(), 0);
  ASSERT_EQ(changed.count(), 3) << "a's card count, c's and d's place and count";
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
  EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{SettingsSectionList::CardCountRole});
  EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>().row(), 2);
  EXPECT_EQ(changed.at(1).at(2).value<QList<int>>(),
            (QList<int>{SettingsSectionList::CardIndexRole, SettingsSectionList::CardCountRole}));
  EXPECT_EQ(sections.data(sections.index(2), SettingRowData::IdRole).toString(), "c");
  EXPECT_EQ(sections.data(sections.index(6), SettingRowData::IdRole).toString(), "f");
  // One put in: its entry alone.
  removed.clear();
  changed.clear();
  sections.set_sections(page({"a", "c", "d"}, {"e", "x", "f"}));
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 6);
  EXPECT_EQ(removed.count(), 0);
  EXPECT_EQ(sections.data(sections.index(6), SettingRowData::IdRole).toString(), "x");
  EXPECT_EQ(sections.data(sections.index(7), SettingsSectionList::CardIndexRole).toInt(), 2);

  // Rows without key or id have no identity: another page's last row is not kept in the place of
  // this page's note, so the new page goes in after the entries it takes the places of.
  auto note_page = [](const char* section, std::initializer_list<const char*> ids) {
    std::vector<SettingsSectionData> out(1);
    out[0].id = QString::fromLatin1(section);
    for (const char* id : ids) {
      SettingRowData r = list_row(id, false);
      r.label = QStringLiteral("No archived threads");
      out[0].rows.push_back(std::move(r));
    }
    return out;
  };
  sections.set_sections(note_page("archive", {""}));
  inserted.clear();
  removed.clear();
  sections.set_sections(note_page("storage", {"a", "b", ""}));
  EXPECT_EQ(removed.count(), 0);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 2) << "appended after the header and the first row";
}

// A view that only follows the signals must end with what the list holds, whatever the pages
// before and after: the kept start and end, the runs of other kinds and the middle's removal or
// insertion, each announced at the right place.
TEST(SettingsSectionList, AViewFollowingItsSignalsShowsEveryPage) {
  // "one:a,b|~two:c" is section "one" (a card) with rows a and b, then the bare section "two".
  auto page = [](const char* layout) {
    std::vector<SettingsSectionData> out;
    for (const QString& part : QString::fromLatin1(layout).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
      SettingsSectionData s;
      QString name = part.section(QLatin1Char(':'), 0, 0);
      if (name.startsWith(QLatin1Char('~'))) {
        s.kind = QStringLiteral("bare");
        name.remove(0, 1);
      }
      s.id = name;
      s.title = name;
      for (QString id : part.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool on = id.endsWith(QLatin1Char('!'));  // "a!": row a with its switch on
        if (on) id.chop(1);
        s.rows.push_back(list_row(id.toLatin1().constData(), on));
      }
      out.push_back(std::move(s));
    }
    return out;
  };
  SettingsSectionList sections;
  const QList<int> roles = sections.roleNames().keys();
  // A row's parts are followed through its part list, which the view reads once, not as a role.
  auto part_list = [&](int i) {
    return qobject_cast<RowPartList*>(sections.data(sections.index(i), SettingsSectionList::PartListRole).value<QObject*>());
  };
  auto read = [&](int i) {
    QVariantList values;
    for (int role : roles)
      values.append(role == SettingRowData::PartsRole && part_list(i) ? QVariant() : sections.data(sections.index(i), role));
    return values;
  };
  // The list shows the parts: each of its objects has the values of the part's map.
  auto shows_parts = [](RowPartList* list, const QVariantList& parts) {
    if (list->count() != parts.size()) return false;
    for (int p = 0; p < parts.size(); ++p) {
      const QVariantMap part = parts[p].toMap();
      for (auto it = part.begin(); it != part.end(); ++it)
        if (list->at(p)->property(it.key().toLatin1().constData()) != it.value()) return false;
    }
    return true;
  };
  std::vector<QVariantList> shown;
  QObject::connect(&sections, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
    for (int i = first; i <= last; ++i) shown.insert(shown.begin() + i, read(i));
  });
  QObject::connect(&sections, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
    shown.erase(shown.begin() + first, shown.begin() + last + 1);
  });
  QObject::connect(&sections, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& changed) {
                     for (int i = from.row(); i <= to.row(); ++i) {
                       const QVariantList now = read(i);
                       for (int r = 0; r < roles.size(); ++r)
                         if (changed.isEmpty() || changed.contains(roles[r])) shown[std::size_t(i)][r] = now[r];
                     }
                   });
  struct Step {
    const char* page;
    int moved;  // entries removed plus inserted; -1: not checked
  } steps[] = {
      {"one:a,b,c,d|two:e,f|three:g", 10},
      {"one:a,c,d|two:e,f|three:g", 1},        // a row out of the middle
      {"one:a,c,d|three:g", 3},                // a section out
      {"one:a,c,d|two:e,f|three:g", 3},        // and back
      {"one:a,c,d|two:e,x,f|three:g", 1},      // a row in
      {"one:a!,c,d|two:e,x|three:g!", 1},      // switches flip, a row at the end of a card goes
      {"~one:a,c,d|two:e,x|three:g", -1},      // a header gone: the rows after it shift up by one
      {"zero:q|one:a,c,d|two:e,x|three:g", -1},
      {"zero:q,r|two:x,e|one:a|three:g", -1},  // sections reordered, rows swapped
      {"three:g", -1},
      {"", -1},
      {"one:a|~two:b,c|three:", -1},
  };
  for (const Step& step : steps) {
    QSignalSpy removed(&sections, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&sections, &QAbstractItemModel::rowsInserted);
    sections.set_sections(page(step.page));
    ASSERT_EQ(int(shown.size()), sections.rowCount()) << step.page;
    for (int i = 0; i < sections.rowCount(); ++i) {
      EXPECT_EQ(shown[std::size_t(i)], read(i)) << step.page << " entry " << i;
      if (RowPartList* list = part_list(i)) {
        EXPECT_TRUE(shows_parts(list, sections.data(sections.index(i), SettingRowData::PartsRole).toList()))
            << step.page << " entry " << i;
      }
    }
    int moved = 0;
    for (const auto& s : removed) moved += s.at(2).toInt() - s.at(1).toInt() + 1;
    for (const auto& s : inserted) moved += s.at(2).toInt() - s.at(1).toInt() + 1;
    if (step.moved >= 0) {
      EXPECT_EQ(moved, step.moved) << step.page;
    }
  }
}

}  // namespace
}  // namespace qc::ui
