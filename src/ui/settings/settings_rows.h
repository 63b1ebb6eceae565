#pragma once
// What a settings page hands its QML: sections, each with its rows, as list models that take a
// new render and touch only the entries that differ from the shown ones.
#include <QtCore/QAbstractListModel>
#include <QtGui/QColor>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "settings/settings_scope.h"

namespace qc::ui {

// A list model over plain records: `Row` gives `role_names()`, `value(role)`, `same_entry` (the
// same entry, perhaps with other values) and `==`.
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

  // Shows `rows`: the same entries in the same order are changed in place, one by one, where
  // they differ; anything else starts the list afresh. Answers how many entries it touched.
  int set_rows(std::vector<Row> rows) {
    bool same_entries = rows.size() == rows_.size();
    for (std::size_t i = 0; same_entries && i < rows.size(); ++i) same_entries = rows[i].same_entry(rows_[i]);
    if (!same_entries) {
      beginResetModel();
      rows_ = std::move(rows);
      endResetModel();
      return int(rows_.size());
    }
    int touched = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] == rows_[i]) continue;
      rows_[i] = std::move(rows[i]);
      const QModelIndex at = index(int(i));
      emit dataChanged(at, at);
      ++touched;
    }
    return touched;
  }

 private:
  std::vector<Row> rows_;
};

// One choice of a row's menu: the value the view is handed back and its label.
struct RowChoice {
  int value = 0;
  QString label;
  friend bool operator==(const RowChoice&, const RowChoice&) = default;
};

// One setting row as drawn: label, texts, control, reset, scope tags and lock.
struct SettingRowData {
  QString id;
  QString label;
  QString description;
  QString note;
  QString control;     // "switch", "select", "diff-colors" (dots and a select) or empty
  QString control_id;  // the control's element id ("chat-width")
  bool checked = false;
  std::vector<RowChoice> choices;
  int current = -1;       // the value of the current choice
  QString trigger_label;  // the menu button's text
  QStringList dots;  // the active palette's colours by name: deletions first
  bool resettable = false;
  QString reset_tooltip = QStringLiteral("Reset to default");
  QStringList tags;  // "Override", "Mixed"
  QString mixed_tooltip;
  QString lock_reason;  // the scope's lock: the control is covered
  bool locked = false;  // the label column fades

  enum Role {
    IdRole = Qt::UserRole + 1,
    LabelRole,
    DescriptionRole,
    NoteRole,
    ControlRole,
    ControlIdRole,
    CheckedRole,
    ChoicesRole,
    CurrentRole,
    TriggerLabelRole,
    DotsRole,
    ResettableRole,
    ResetTooltipRole,
    TagsRole,
    MixedTooltipRole,
    LockReasonRole,
    LockedRole,
  };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  bool same_entry(const SettingRowData& other) const { return id == other.id && label == other.label; }
  friend bool operator==(const SettingRowData&, const SettingRowData&) = default;
};

using SettingRowList = DiffListModel<SettingRowData>;

// One section of a page: its header (or none), and what its body is.
struct SettingsSectionData {
  QString id;     // the search target's id, or empty
  QString title;
  QString description;
  QString kind = QStringLiteral("card");  // "card", "bare" (no header, no card), "fold", "placeholder"
  bool fold_open = false;
  QString content;  // what a section without rows holds: "appearance-colors", or empty
  std::vector<SettingRowData> rows;
};

// The page's sections; each keeps its own row list, so a change reaches only its rows.
class SettingsSectionList : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, DescriptionRole, KindRole, FoldOpenRole, ContentRole, RowsRole };

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // As DiffListModel::set_rows, for sections and their rows; answers the rows and sections touched.
  int set_sections(std::vector<SettingsSectionData> sections);
  SettingRowList* rows_of(int section) const;
  int count() const { return int(sections_.size()); }

 private:
  struct Entry {
    SettingsSectionData head;  // without its rows: they are in `rows`
    SettingRowList* rows = nullptr;  // a child of the list
  };
  std::vector<Entry> sections_;
};

// What the scope says of a row: the "Override" tag and the environment-value reset while a project
// is selected (no reset when the project does not override it), "Mixed" with every target's
// value, and a lock that takes the reset away.
void apply_row_scope(SettingRowData& row, const std::optional<settings::RowScope>& scope);

// The row's available width at this window width (the navigation column and paddings taken off,
// capped at the row's own width) is too small to put the control beside the label.
bool row_is_narrow(double window_width, double row_width);

}  // namespace qc::ui
