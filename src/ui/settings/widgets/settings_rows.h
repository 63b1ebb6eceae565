#pragma once
// What a settings page hands its QML: sections, each with its rows, as list models that take a
// new render and touch only what differs from what they show. A list keeps its entries by
// position: a new page reuses the row items of the old one, and a changed row announces only
// the roles that changed, so a click re-binds one property of one row.
#include <QtCore/QAbstractListModel>

#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "settings/settings_scope.h"
#include "ui/settings/widgets/row_parts.h"

namespace qc::ui {

class RowPartList;

// A list model over plain records: `Row` gives `role_names()`, `value(role)` and `==`; with
// `changed_roles(other)` it names the roles that differ, otherwise every role of a changed
// entry is announced.
template <typename Row>
class DiffListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    return rows_[std::size_t(index.row())].value(role);
  }
  QHash<int, QByteArray> roleNames() const override { return Row::role_names(); }

  const std::vector<Row>& rows() const { return rows_; }

  // Shows `rows`: entry i takes the place of the shown entry i (announced only where it
  // differs), the rest is inserted or removed at the end. Answers how many entries it touched.
  int set_rows(std::vector<Row> rows) {
    int touched = 0;
    const std::size_t common = std::min(rows.size(), rows_.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (rows[i] == rows_[i]) continue;
      QList<int> roles;
      if constexpr (requires(const Row& r) { r.changed_roles(r); }) roles = rows[i].changed_roles(rows_[i]);
      rows_[i] = std::move(rows[i]);
      const QModelIndex at = index(int(i));
      emit dataChanged(at, at, roles);
      ++touched;
    }
    if (rows.size() > rows_.size()) {
      beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
      for (std::size_t i = rows_.size(); i < rows.size(); ++i) rows_.push_back(std::move(rows[i]));
      endInsertRows();
      touched += int(rows.size() - common);
    } else if (rows.size() < rows_.size()) {
      beginRemoveRows({}, int(rows.size()), int(rows_.size()) - 1);
      touched += int(rows_.size() - rows.size());
      rows_.resize(rows.size());
      endRemoveRows();
    }
    return touched;
  }

 private:
  std::vector<Row> rows_;
};

// One entry of a section's card as drawn: a setting row (label, texts, control line, reset,
// scope tags and lock), or a line of text.
struct SettingRowData {
  enum class Kind : std::uint8_t { Row, Line };
  Kind kind = Kind::Row;
  QString id;
  QString label;
  QString description;
  QString note;
  QString leading_icon;  // drawn before the label, in `leading_tone`
  int leading_size = 14;
  RowPart::Tone leading_tone = RowPart::Tone::Muted;
  RowPart::Tone line_tone = RowPart::Tone::Muted;  // a line's colour
  // A line that stands for a row still to come (a check's "Looking for …"): it is as tall as a
  // row with a one-line description, so what is under it stays put when the row comes.
  bool holds_row = false;
  RowPartLine parts;                // the control line
  std::vector<RowPart> note_parts;  // a line of parts in the note's place
  std::vector<RowPart> footer;      // a full-width block under the row
  bool resettable = false;
  QString reset_tooltip = QStringLiteral("Reset to default");
  QStringList tags;  // "Override", "Mixed"
  QString mixed_tooltip;
  QString lock_reason;  // the scope's lock: the control is covered
  bool locked = false;  // the label column fades
  QString container_id;  // an element around the row, carrying `context_menu`
  std::vector<RowMenuEntry> context_menu;
  // When set, the row's element ids (its container's and its parts') end in ":" and this, its
  // index over the whole page. Kept apart from the ids and not announced as a change of the row:
  // a row that leaves the page renumbers the rows after it, and the view reads the numbers of
  // the rows in sight (`SettingsSectionList::rowIndexAt`).
  int index = -1;
  // What the page's list knows the row by while rows around it come and go (an archived row's
  // thread); the id when empty. Never shown.
  QString key;
  // Set by a page that keeps its rows between renders (from `new_row_revision`): two rows with the
  // same non-zero revision show the same (their `index` aside), so the list compares nothing else.
  std::uint64_t revision = 0;

  enum Role {
    IdRole = Qt::UserRole + 1,
    KindRole,
    LabelRole,
    DescriptionRole,
    NoteRole,
    LeadingIconRole,
    LeadingSizeRole,
    LeadingToneRole,
    LineToneRole,
    PartsRole,
    NotePartsRole,
    FooterRole,
    ResettableRole,
    ResetTooltipRole,
    TagsRole,
    MixedTooltipRole,
    LockReasonRole,
    LockedRole,
    ContainerIdRole,
    ContextMenuRole,
    HoldsRowRole,
    IndexRole,
  };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  QList<int> changed_roles(const SettingRowData& shown) const;
  // The part with this element id in the control line, note or footer; none when there is none.
  const RowPart* part(const QString& id) const;
  friend bool operator==(const SettingRowData&, const SettingRowData&) = default;
};

using SettingRowList = DiffListModel<SettingRowData>;

// A revision no row of any page had before.
std::uint64_t new_row_revision();

// One section of a page: its header (or none), and what its body is.
struct SettingsSectionData {
  QString id;     // the search target's id, or empty
  QString title;
  QString description;
  // "card", "plain" (rows without a card), "bare" (no header), "fold", "placeholder"
  QString kind = QStringLiteral("card");
  bool fold_open = false;
  QString content;  // what a section without rows holds: "appearance-colors", or empty
  QString leading_badge;  // a project badge before the title
  int leading_hue = 0;
  std::vector<RowPart> action;  // at the header's end
  std::vector<SettingRowData> rows;
  // A page that keeps a section's rows between renders (the archive's thousand) hands them here
  // instead of in `rows`, shared, and their page indices in `row_indexes` (the rows' own `index`
  // is then not read), so a render copies nothing of a section that did not change. Not for a
  // scoped page: the scope's tags are written into `rows`.
  std::shared_ptr<const std::vector<SettingRowData>> shared_rows;
  std::vector<int> row_indexes;

  const std::vector<SettingRowData>& all_rows() const { return shared_rows ? *shared_rows : rows; }
  int row_index(std::size_t r) const { return r < row_indexes.size() ? row_indexes[r] : all_rows()[r].index; }
  const SettingRowData* row(const QString& id) const;
};

// The page as one flat list: each section's header (or its own content) and then each of its rows,
// in order, so that the view makes only the entries in sight and reuses an entry's item for
// whichever entry scrolls in next. The entries that keep their identity (kind and row key or
// section id) at the start and the end stay; between them entry i takes the place of the shown
// entry i, and what one side has more is inserted or removed there. What stays is announced only
// in the roles that differ.
class SettingsSectionList : public QAbstractListModel {
  Q_OBJECT
  // A row's `index` is read through `rowIndexAt`, not as a role: a row leaving a long listing
  // renumbers every row after it, and only the entries in view need to read their new number.
  // Changes whenever some row's index does.
  Q_PROPERTY(int indexRevision READ index_revision NOTIFY indexesChanged)

 public:
  using QAbstractListModel::QAbstractListModel;
  // The row roles are SettingRowData's; these follow them.
  enum Role {
    // "head", "row", "content", "placeholder"; "item" for a row of a card that shows its label,
    // description and at most one button and is no search target (an archived thread): it is
    // drawn by a lighter item, so a long list of them is quick to scroll.
    EntryKindRole = SettingRowData::IndexRole + 1,
    StartsSectionRole,  // the first entry of a section (the page's gap above it, after the first)
    AfterHeadRole,      // the first row under a header (the header's gap above it)
    SectionIdRole,
    TitleRole,
    SectionDescriptionRole,
    SectionKindRole,
    FoldOpenRole,
    ContentRole,
    LeadingBadgeRole,
    LeadingHueRole,
    ActionRole,
    CardIndexRole,  // a row's place in its card, and how many rows the card has
    CardCountRole,
    // A row's control line as a RowPartList (for a "row" entry; none for the others): kept while
    // the entry stays and updated in place, so a change of its parts is announced by the part
    // and field that changed, not as a change of the entry's `parts`.
    PartListRole,
  };

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Shows the page; answers how many entries it touched (a row whose parts alone changed among
  // them, though it announces no role).
  int set_sections(std::vector<SettingsSectionData> sections);
  int count() const { return int(sections_.size()); }
  // How many entries these sections make in the list.
  static int entry_count(const std::vector<SettingsSectionData>& sections) { return int(flatten(sections).size()); }
  // The section as shown, with its rows.
  const SettingsSectionData& head(int section) const { return sections_.at(std::size_t(section)); }
  const std::vector<SettingRowData>& rows(int section) const { return sections_.at(std::size_t(section)).all_rows(); }
  // The section holding a row or a section with this id; none when no section does.
  std::optional<int> section_of(const QString& id) const;
  // The entry of that row or section's header; none when none shows it.
  std::optional<int> entry_of(const QString& id) const;
  // A row by its id (or its container's) as shown now.
  const SettingRowData* find_row(const QString& id) const;
  // The `index` of the row at this entry; -1 for an entry that is no row or has none.
  // `revision` is the caller's `indexRevision`, so that a binding over it reads the number again.
  Q_INVOKABLE int rowIndexAt(int entry, int revision = 0) const;
  int index_revision() const { return index_revision_; }

 signals:
  void indexesChanged();

 private:
  enum class Kind : std::uint8_t { Head, Row, Content, Placeholder };
  struct Entry {
    Kind kind = Kind::Head;
    int section = 0;
    int row = -1;  // for a row
    bool item = false;  // a row drawn as an "item"
    bool operator==(const Entry&) const = default;
  };
  static bool drawn_alike(const Entry& a, const Entry& b) { return a.kind == b.kind && a.item == b.item; }
  static std::vector<Entry> flatten(const std::vector<SettingsSectionData>& sections);
  static QVariant entry_value(const std::vector<SettingsSectionData>& sections, const Entry& e, int role);
  static QList<int> entry_changes(const std::vector<SettingsSectionData>& old_sections, const Entry& old_entry,
                                  const std::vector<SettingsSectionData>& new_sections, const Entry& new_entry);
  RowPartList* part_list(std::size_t entry) const;
  std::vector<SettingsSectionData> sections_;
  std::vector<Entry> entries_;
  // The part lists handed out, by entry (made when first asked for), and those of entries that
  // went, kept for the next: an item that showed one may read it until the view lets it go.
  mutable std::vector<RowPartList*> part_lists_;
  mutable std::vector<RowPartList*> spare_lists_;
  mutable bool made_while_updating_ = false;
  bool updating_ = false;
  int index_revision_ = 0;
};

// What the scope says of a row: the "Override" tag and the environment-value reset while a project
// is selected (no reset when the project does not override it), "Mixed" with every target's
// value, and a lock that takes the reset away.
void apply_row_scope(SettingRowData& row, const std::optional<settings::RowScope>& scope);

// The row's available width at this window width (the navigation column and paddings taken off,
// capped at the row's own width) is too small to put the control beside the label.
bool row_is_narrow(double window_width, double row_width);

}  // namespace qc::ui
