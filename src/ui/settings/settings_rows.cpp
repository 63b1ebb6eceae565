#include "ui/settings/settings_rows.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <cmath>

namespace qc::ui {

QHash<int, QByteArray> SettingRowData::role_names() {
  return {{IdRole, "rowId"},
          {LabelRole, "label"},
          {DescriptionRole, "description"},
          {NoteRole, "note"},
          {ControlRole, "control"},
          {ControlIdRole, "controlId"},
          {CheckedRole, "checked"},
          {ChoicesRole, "choices"},
          {CurrentRole, "current"},
          {TriggerLabelRole, "triggerLabel"},
          {DotsRole, "dots"},
          {ResettableRole, "resettable"},
          {ResetTooltipRole, "resetTooltip"},
          {TagsRole, "tags"},
          {MixedTooltipRole, "mixedTooltip"},
          {LockReasonRole, "lockReason"},
          {LockedRole, "locked"}};
}

QVariant SettingRowData::value(int role) const {
  switch (role) {
    case IdRole: return id;
    case LabelRole: return label;
    case DescriptionRole: return description;
    case NoteRole: return note;
    case ControlRole: return control;
    case ControlIdRole: return control_id;
    case CheckedRole: return checked;
    case ChoicesRole: {
      // The design kit's dropdown takes its choices as {value, label} records.
      QVariantList out;
      for (const RowChoice& c : choices)
        out.append(QVariantMap{{QStringLiteral("value"), c.value}, {QStringLiteral("label"), c.label}});
      return out;
    }
    case CurrentRole: return current;
    case TriggerLabelRole: return trigger_label;
    case DotsRole: return dots;
    case ResettableRole: return resettable;
    case ResetTooltipRole: return reset_tooltip;
    case TagsRole: return tags;
    case MixedTooltipRole: return mixed_tooltip;
    case LockReasonRole: return lock_reason;
    case LockedRole: return locked;
  }
  return {};
}

int SettingsSectionList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(sections_.size());
}

QVariant SettingsSectionList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(sections_.size())) return {};
  const Entry& e = sections_[std::size_t(index.row())];
  switch (role) {
    case IdRole: return e.head.id;
    case TitleRole: return e.head.title;
    case DescriptionRole: return e.head.description;
    case KindRole: return e.head.kind;
    case FoldOpenRole: return e.head.fold_open;
    case ContentRole: return e.head.content;
    case RowsRole: return QVariant::fromValue<QObject*>(e.rows);
  }
  return {};
}

QHash<int, QByteArray> SettingsSectionList::roleNames() const {
  return {{IdRole, "sectionId"}, {TitleRole, "title"},     {DescriptionRole, "description"}, {KindRole, "kind"},
          {FoldOpenRole, "foldOpen"}, {ContentRole, "content"}, {RowsRole, "rows"}};
}

namespace {
bool same_section_head(const SettingsSectionData& a, const SettingsSectionData& b) {
  return a.id == b.id && a.title == b.title && a.description == b.description && a.kind == b.kind &&
         a.fold_open == b.fold_open && a.content == b.content;
}
}  // namespace

int SettingsSectionList::set_sections(std::vector<SettingsSectionData> sections) {
  bool same = sections.size() == sections_.size();
  for (std::size_t i = 0; same && i < sections.size(); ++i)
    same = sections[i].id == sections_[i].head.id && sections[i].kind == sections_[i].head.kind &&
           sections[i].title == sections_[i].head.title;
  if (!same) {
    beginResetModel();
    std::vector<Entry> old = std::move(sections_);
    sections_.clear();
    for (SettingsSectionData& s : sections) {
      Entry e;
      e.rows = new SettingRowList(this);
      e.rows->set_rows(std::move(s.rows));
      s.rows.clear();
      e.head = std::move(s);
      sections_.push_back(std::move(e));
    }
    endResetModel();
    // The old row lists go after the delegates that showed them.
    for (Entry& e : old) e.rows->deleteLater();
    return int(sections_.size());
  }
  int touched = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    Entry& e = sections_[i];
    touched += e.rows->set_rows(std::move(sections[i].rows));
    sections[i].rows.clear();
    if (!same_section_head(e.head, sections[i])) {
      e.head = std::move(sections[i]);
      const QModelIndex at = index(int(i));
      emit dataChanged(at, at);
      ++touched;
    }
  }
  return touched;
}

SettingRowList* SettingsSectionList::rows_of(int section) const {
  return section >= 0 && section < int(sections_.size()) ? sections_[std::size_t(section)].rows : nullptr;
}

void apply_row_scope(SettingRowData& row, const std::optional<settings::RowScope>& scope) {
  if (!scope) return;
  if (scope->project_scope) {
    row.reset_tooltip = QStringLiteral("Use the environment's value");
    row.resettable = scope->overridden;
    if (scope->overridden) row.tags.append(QStringLiteral("Override"));
  }
  if (scope->mixed) {
    row.tags.append(QStringLiteral("Mixed"));
    QString tip = QStringLiteral("The selected environments differ. Picking a value applies it to all of them.");
    for (const settings::MixedValue& v : *scope->mixed)
      tip += QLatin1Char('\n') + QString::fromStdString(v.label) + QStringLiteral(": ") + QString::fromStdString(v.text);
    row.mixed_tooltip = tip;
  }
  if (scope->lock) {
    row.resettable = false;
    row.locked = true;
    row.lock_reason = QString::fromStdString(*scope->lock);
  }
}

bool row_is_narrow(double window_width, double row_width) {
  double available = window_width - 336.0;  // navigation 280, its border 8, the page's padding 48
  if (std::isfinite(row_width)) available = std::min(available, row_width);
  return available < 512.0;
}

}  // namespace qc::ui
