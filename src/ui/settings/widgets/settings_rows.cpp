#include "ui/settings/widgets/settings_rows.h"

#include <cmath>

namespace qc::ui {

namespace {

const RowPart* find_part(const std::vector<RowPart>& parts, const QString& id) {
  for (const RowPart& p : parts)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

QHash<int, QByteArray> SettingRowData::role_names() {
  return {{IdRole, "rowId"},
          {KindRole, "rowKind"},
          {LabelRole, "label"},
          {DescriptionRole, "description"},
          {NoteRole, "note"},
          {LeadingIconRole, "leadingIcon"},
          {LeadingSizeRole, "leadingSize"},
          {LeadingToneRole, "leadingTone"},
          {LineToneRole, "lineTone"},
          {PartsRole, "parts"},
          {NotePartsRole, "noteParts"},
          {FooterRole, "footer"},
          {ResettableRole, "resettable"},
          {ResetTooltipRole, "resetTooltip"},
          {TagsRole, "tags"},
          {MixedTooltipRole, "mixedTooltip"},
          {LockReasonRole, "lockReason"},
          {LockedRole, "locked"},
          {ContainerIdRole, "containerId"},
          {ContextMenuRole, "contextMenu"},
          {IndexRole, "rowIndex"}};
}

QVariant SettingRowData::value(int role) const {
  switch (role) {
    case IdRole: return id;
    case KindRole: return kind == Kind::Line ? QStringLiteral("line") : QStringLiteral("row");
    case LabelRole: return label;
    case DescriptionRole: return description;
    case NoteRole: return note;
    case LeadingIconRole: return leading_icon;
    case LeadingSizeRole: return leading_size;
    case LeadingToneRole: return tone_name(leading_tone);
    case LineToneRole: return tone_name(line_tone);
    case PartsRole: return parts_to_variant(parts);
    case NotePartsRole: return parts_to_variant(note_parts);
    case FooterRole: return parts_to_variant(footer);
    case ResettableRole: return resettable;
    case ResetTooltipRole: return reset_tooltip;
    case TagsRole: return tags;
    case MixedTooltipRole: return mixed_tooltip;
    case LockReasonRole: return lock_reason;
    case LockedRole: return locked;
    case ContainerIdRole: return container_id;
    case ContextMenuRole: return menu_to_variant(context_menu);
    case IndexRole: return index;
  }
  return {};
}

QList<int> SettingRowData::changed_roles(const SettingRowData& o) const {
  QList<int> roles;
  auto check = [&roles](bool differs, int role) {
    if (differs) roles.append(role);
  };
  check(id != o.id, IdRole);
  check(kind != o.kind, KindRole);
  check(label != o.label, LabelRole);
  check(description != o.description, DescriptionRole);
  check(note != o.note, NoteRole);
  check(leading_icon != o.leading_icon, LeadingIconRole);
  check(leading_size != o.leading_size, LeadingSizeRole);
  check(leading_tone != o.leading_tone, LeadingToneRole);
  check(line_tone != o.line_tone, LineToneRole);
  check(parts != o.parts, PartsRole);
  check(note_parts != o.note_parts, NotePartsRole);
  check(footer != o.footer, FooterRole);
  check(resettable != o.resettable, ResettableRole);
  check(reset_tooltip != o.reset_tooltip, ResetTooltipRole);
  check(tags != o.tags, TagsRole);
  check(mixed_tooltip != o.mixed_tooltip, MixedTooltipRole);
  check(lock_reason != o.lock_reason, LockReasonRole);
  check(locked != o.locked, LockedRole);
  check(container_id != o.container_id, ContainerIdRole);
  check(context_menu != o.context_menu, ContextMenuRole);
  check(index != o.index, IndexRole);
  return roles;
}

const RowPart* SettingRowData::part(const QString& part_id) const {
  if (const RowPart* p = find_part(parts, part_id)) return p;
  if (const RowPart* p = find_part(note_parts, part_id)) return p;
  return find_part(footer, part_id);
}

const SettingRowData* SettingsSectionData::row(const QString& row_id) const {
  for (const SettingRowData& r : rows)
    if (r.id == row_id) return &r;
  return nullptr;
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
    case LeadingBadgeRole: return e.head.leading_badge;
    case LeadingHueRole: return e.head.leading_hue;
    case ActionRole: return parts_to_variant(e.head.action);
    case RowsRole: return QVariant::fromValue<QObject*>(e.rows);
  }
  return {};
}

QHash<int, QByteArray> SettingsSectionList::roleNames() const {
  return {{IdRole, "sectionId"},        {TitleRole, "title"},
          {DescriptionRole, "description"}, {KindRole, "kind"},
          {FoldOpenRole, "foldOpen"},   {ContentRole, "content"},
          {LeadingBadgeRole, "leadingBadge"}, {LeadingHueRole, "leadingHue"},
          {ActionRole, "action"},       {RowsRole, "rows"}};
}

namespace {
QList<int> section_head_changes(const SettingsSectionData& a, const SettingsSectionData& b) {
  QList<int> roles;
  auto check = [&roles](bool differs, int role) {
    if (differs) roles.append(role);
  };
  using L = SettingsSectionList;
  check(a.id != b.id, L::IdRole);
  check(a.title != b.title, L::TitleRole);
  check(a.description != b.description, L::DescriptionRole);
  check(a.kind != b.kind, L::KindRole);
  check(a.fold_open != b.fold_open, L::FoldOpenRole);
  check(a.content != b.content, L::ContentRole);
  check(a.leading_badge != b.leading_badge, L::LeadingBadgeRole);
  check(a.leading_hue != b.leading_hue, L::LeadingHueRole);
  check(a.action != b.action, L::ActionRole);
  return roles;
}
}  // namespace

int SettingsSectionList::set_sections(std::vector<SettingsSectionData> sections) {
  int touched = 0;
  const std::size_t common = std::min(sections.size(), sections_.size());
  // Section i keeps its row list, so the rows' items are reused for the new rows.
  for (std::size_t i = 0; i < common; ++i) {
    Entry& e = sections_[i];
    touched += e.rows->set_rows(std::move(sections[i].rows));
    sections[i].rows.clear();
    const QList<int> roles = section_head_changes(sections[i], e.head);
    if (!roles.isEmpty()) {
      e.head = std::move(sections[i]);
      const QModelIndex at = index(int(i));
      emit dataChanged(at, at, roles);
      ++touched;
    }
  }
  if (sections.size() > sections_.size()) {
    beginInsertRows({}, int(sections_.size()), int(sections.size()) - 1);
    for (std::size_t i = sections_.size(); i < sections.size(); ++i) {
      Entry e;
      e.rows = new SettingRowList(this);
      touched += e.rows->set_rows(std::move(sections[i].rows));
      sections[i].rows.clear();
      e.head = std::move(sections[i]);
      sections_.push_back(std::move(e));
      ++touched;
    }
    endInsertRows();
  } else if (sections.size() < sections_.size()) {
    beginRemoveRows({}, int(sections.size()), int(sections_.size()) - 1);
    for (std::size_t i = sections.size(); i < sections_.size(); ++i) {
      touched += 1 + sections_[i].rows->rowCount();
      // The row list goes after the delegate that showed it.
      sections_[i].rows->deleteLater();
    }
    sections_.resize(sections.size());
    endRemoveRows();
  }
  return touched;
}

SettingRowList* SettingsSectionList::rows_of(int section) const {
  return section >= 0 && section < int(sections_.size()) ? sections_[std::size_t(section)].rows : nullptr;
}

std::optional<int> SettingsSectionList::section_of(const QString& id) const {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].head.id == id) return int(i);
    for (const SettingRowData& r : sections_[i].rows->rows())
      if (r.id == id || (!r.container_id.isEmpty() && r.container_id == id)) return int(i);
  }
  return std::nullopt;
}

const SettingRowData* SettingsSectionList::find_row(const QString& id) const {
  for (const Entry& e : sections_)
    for (const SettingRowData& r : e.rows->rows())
      if (r.id == id || (!r.container_id.isEmpty() && r.container_id == id)) return &r;
  return nullptr;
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
