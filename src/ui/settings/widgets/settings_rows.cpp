#include "ui/settings/widgets/settings_rows.h"

#include <cmath>

#include "ui/settings/widgets/row_part_objects.h"

namespace qc::ui {

namespace {

const RowPart* find_part(std::span<const RowPart> parts, const QString& id) {
  for (const RowPart& p : parts)
    if (p.id == id) return &p;
  return nullptr;
}

// A card's row with nothing but its label, description and at most one button, and no id a search
// could jump to.
bool is_item_row(bool in_card, const SettingRowData& r) {
  return in_card && r.kind == SettingRowData::Kind::Row && r.id.isEmpty() && r.note.isEmpty() &&
         r.note_parts.empty() && r.footer.empty() && !r.resettable && r.tags.isEmpty() && r.lock_reason.isEmpty() &&
         !r.locked && (r.parts.empty() || (r.parts.size() == 1 && r.parts[0].kind == RowPart::Kind::Button));
}

bool same_texts(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!same_text(a[i], b[i])) return false;
  return true;
}

bool same_part(const RowPart& a, const RowPart& b) { return differing_fields(a, b) == 0; }

bool same_parts(std::span<const RowPart> a, std::span<const RowPart> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same_part(a[i], b[i])) return false;
  return true;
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
          {HoldsRowRole, "holdsRow"},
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
    case HoldsRowRole: return holds_row;
    case IndexRole: return index;
  }
  return {};
}

QList<int> SettingRowData::changed_roles(const SettingRowData& o) const {
  QList<int> roles;
  if (revision != 0 && revision == o.revision) {
    if (index != o.index) roles.append(IndexRole);
    return roles;
  }
  auto check = [&roles](bool differs, int role) {
    if (differs) roles.append(role);
  };
  check(!same_text(id, o.id), IdRole);
  check(kind != o.kind, KindRole);
  check(!same_text(label, o.label), LabelRole);
  check(!same_text(description, o.description), DescriptionRole);
  check(!same_text(note, o.note), NoteRole);
  check(!same_text(leading_icon, o.leading_icon), LeadingIconRole);
  check(leading_size != o.leading_size, LeadingSizeRole);
  check(leading_tone != o.leading_tone, LeadingToneRole);
  check(line_tone != o.line_tone, LineToneRole);
  check(!same_parts(parts, o.parts), PartsRole);
  check(!same_parts(note_parts, o.note_parts), NotePartsRole);
  check(!same_parts(footer, o.footer), FooterRole);
  check(resettable != o.resettable, ResettableRole);
  check(!same_text(reset_tooltip, o.reset_tooltip), ResetTooltipRole);
  check(!same_texts(tags, o.tags), TagsRole);
  check(!same_text(mixed_tooltip, o.mixed_tooltip), MixedTooltipRole);
  check(!same_text(lock_reason, o.lock_reason), LockReasonRole);
  check(locked != o.locked, LockedRole);
  check(!same_text(container_id, o.container_id), ContainerIdRole);
  check(!same_menu(context_menu, o.context_menu), ContextMenuRole);
  check(holds_row != o.holds_row, HoldsRowRole);
  check(index != o.index, IndexRole);
  return roles;
}

std::uint64_t new_row_revision() {
  static std::uint64_t last = 0;  // the UI thread's
  return ++last;
}

const RowPart* SettingRowData::part(const QString& part_id) const {
  if (const RowPart* p = find_part(parts, part_id)) return p;
  if (const RowPart* p = find_part(note_parts, part_id)) return p;
  return find_part(footer, part_id);
}

const SettingRowData* SettingsSectionData::row(const QString& row_id) const {
  for (const SettingRowData& r : all_rows())
    if (r.id == row_id) return &r;
  return nullptr;
}

std::vector<SettingsSectionList::Entry> SettingsSectionList::flatten(const std::vector<SettingsSectionData>& sections) {
  std::vector<Entry> out;
  std::size_t most = 0;  // a header and a content entry per section, and its rows
  for (const SettingsSectionData& s : sections) most += 2 + s.all_rows().size();
  out.reserve(most);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const SettingsSectionData& s = sections[i];
    const int section = int(i);
    if (s.kind == QLatin1String("placeholder")) {
      out.push_back({Kind::Placeholder, section, -1});
      continue;
    }
    if (s.kind == QLatin1String("bare")) {
      if (!s.content.isEmpty()) out.push_back({Kind::Content, section, -1});
    } else {
      out.push_back({Kind::Head, section, -1});
    }
    // A closed fold shows its header alone.
    if (s.kind == QLatin1String("fold") && !s.fold_open) continue;
    // A headed section's own content comes under its header, before its rows.
    if (s.kind != QLatin1String("bare") && !s.content.isEmpty()) out.push_back({Kind::Content, section, -1});
    const bool card = s.kind == QLatin1String("card");
    const std::vector<SettingRowData>& rows = s.all_rows();
    for (std::size_t r = 0; r < rows.size(); ++r) out.push_back({Kind::Row, section, int(r), is_item_row(card, rows[r])});
  }
  return out;
}

namespace {
QString entry_kind_name(int kind) {
  switch (kind) {
    case 0: return QStringLiteral("head");
    case 1: return QStringLiteral("row");
    case 2: return QStringLiteral("content");
    default: return QStringLiteral("placeholder");
  }
}
}  // namespace

QVariant SettingsSectionList::entry_value(const std::vector<SettingsSectionData>& sections, const Entry& e, int role) {
  const SettingsSectionData& s = sections[std::size_t(e.section)];
  const bool row = e.kind == Kind::Row;
  if (role == SettingRowData::IndexRole) return row ? s.row_index(std::size_t(e.row)) : -1;
  if (role < SettingRowData::IndexRole) return row ? s.all_rows()[std::size_t(e.row)].value(role) : SettingRowData{}.value(role);
  const bool headed = s.kind != QLatin1String("bare") && s.kind != QLatin1String("placeholder");
  switch (role) {
    case EntryKindRole: return e.item ? QStringLiteral("item") : entry_kind_name(int(e.kind));
    case StartsSectionRole: return !row || (e.row == 0 && !headed);
    case AfterHeadRole: return row && e.row == 0 && headed;
    case SectionKindRole: return s.kind;
    case CardIndexRole: return row ? e.row : -1;
    case CardCountRole: return row ? int(s.all_rows().size()) : 0;
  }
  // The header's own values belong to the entries that draw them.
  if (row) return role == LeadingHueRole ? QVariant(0) : role == FoldOpenRole ? QVariant(false) :
                  role == ActionRole ? QVariant(QVariantList()) : QVariant(QString());
  switch (role) {
    case SectionIdRole: return s.id;
    case TitleRole: return s.title;
    case SectionDescriptionRole: return s.description;
    case FoldOpenRole: return s.fold_open;
    case ContentRole: return s.content;
    case LeadingBadgeRole: return s.leading_badge;
    case LeadingHueRole: return s.leading_hue;
    case ActionRole: return parts_to_variant(s.action);
  }
  return {};
}

QList<int> SettingsSectionList::entry_changes(const std::vector<SettingsSectionData>& os, const Entry& oe,
                                              const std::vector<SettingsSectionData>& ns, const Entry& ne) {
  QList<int> roles;
  auto check = [&roles](bool differs, int role) {
    if (differs) roles.append(role);
  };
  const SettingsSectionData& a = os[std::size_t(oe.section)];
  const SettingsSectionData& b = ns[std::size_t(ne.section)];
  const auto headed = [](const SettingsSectionData& s) {
    return s.kind != QLatin1String("bare") && s.kind != QLatin1String("placeholder");
  };
  if (!drawn_alike(oe, ne)) {
    for (int r = SettingRowData::IdRole; r <= CardCountRole; ++r) roles.append(r);
    return roles;
  }
  check(!same_text(a.kind, b.kind), SectionKindRole);
  if (ne.kind == Kind::Row) {
    roles += b.all_rows()[std::size_t(ne.row)].changed_roles(a.all_rows()[std::size_t(oe.row)]);
    roles.removeOne(SettingRowData::IndexRole);  // read through rowIndexAt
    // Only a card's first row starts a section or follows its header.
    if (oe.row == 0 || ne.row == 0) {
      const bool ha = headed(a);
      const bool hb = headed(b);
      check((oe.row == 0 && !ha) != (ne.row == 0 && !hb), StartsSectionRole);
      check((oe.row == 0 && ha) != (ne.row == 0 && hb), AfterHeadRole);
    }
    check(oe.row != ne.row, CardIndexRole);
    check(a.all_rows().size() != b.all_rows().size(), CardCountRole);
    return roles;
  }
  check(!same_text(a.id, b.id), SectionIdRole);
  check(!same_text(a.title, b.title), TitleRole);
  check(!same_text(a.description, b.description), SectionDescriptionRole);
  check(a.fold_open != b.fold_open, FoldOpenRole);
  check(!same_text(a.content, b.content), ContentRole);
  check(!same_text(a.leading_badge, b.leading_badge), LeadingBadgeRole);
  check(a.leading_hue != b.leading_hue, LeadingHueRole);
  check(!same_parts(a.action, b.action), ActionRole);
  return roles;
}

int SettingsSectionList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

QVariant SettingsSectionList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(entries_.size())) return {};
  // While a new page goes in, the entries still to be taken out point into the page before it.
  const Entry& e = entries_[std::size_t(index.row())];
  if (std::size_t(e.section) >= sections_.size() ||
      (e.kind == Kind::Row && std::size_t(e.row) >= sections_[std::size_t(e.section)].all_rows().size()))
    return {};
  if (role == PartListRole)
    return QVariant::fromValue<QObject*>(e.kind == Kind::Row && !e.item ? part_list(std::size_t(index.row())) : nullptr);
  return entry_value(sections_, e, role);
}

RowPartList* SettingsSectionList::part_list(std::size_t entry) const {
  if (part_lists_.size() < entries_.size()) part_lists_.resize(entries_.size(), nullptr);
  RowPartList*& list = part_lists_[entry];
  if (!list) {
    if (spare_lists_.empty()) {
      list = new RowPartList(const_cast<SettingsSectionList*>(this));
    } else {
      list = spare_lists_.back();
      spare_lists_.pop_back();
    }
    const Entry& e = entries_[entry];
    list->set_parts(sections_[std::size_t(e.section)].all_rows()[std::size_t(e.row)].parts);
    made_while_updating_ = made_while_updating_ || updating_;
  }
  return list;
}

QHash<int, QByteArray> SettingsSectionList::roleNames() const {
  QHash<int, QByteArray> names = SettingRowData::role_names();
  names.insert({{EntryKindRole, "entryKind"},
                {StartsSectionRole, "startsSection"},
                {AfterHeadRole, "afterHead"},
                {SectionIdRole, "sectionId"},
                {TitleRole, "title"},
                {SectionDescriptionRole, "sectionDescription"},
                {SectionKindRole, "sectionKind"},
                {FoldOpenRole, "foldOpen"},
                {ContentRole, "content"},
                {LeadingBadgeRole, "leadingBadge"},
                {LeadingHueRole, "leadingHue"},
                {ActionRole, "action"},
                {CardIndexRole, "cardIndex"},
                {CardCountRole, "cardCount"},
                {PartListRole, "partList"}});
  return names;
}

int SettingsSectionList::rowIndexAt(int entry, int) const {
  if (entry < 0 || entry >= int(entries_.size())) return -1;
  const Entry& e = entries_[std::size_t(entry)];
  if (e.kind != Kind::Row || std::size_t(e.section) >= sections_.size()) return -1;
  const SettingsSectionData& s = sections_[std::size_t(e.section)];
  return std::size_t(e.row) < s.all_rows().size() ? s.row_index(std::size_t(e.row)) : -1;
}

int SettingsSectionList::set_sections(std::vector<SettingsSectionData> sections) {
  std::vector<Entry> entries = flatten(sections);
  // Whether some entry's row index differs: the view then reads the numbers in sight again.
  auto row_indexes = [](const std::vector<SettingsSectionData>& ss, const std::vector<Entry>& es) {
    std::vector<int> out;
    out.reserve(es.size());
    for (const Entry& e : es) out.push_back(e.kind == Kind::Row ? ss[std::size_t(e.section)].row_index(std::size_t(e.row)) : -1);
    return out;
  };
  const bool renumbered = row_indexes(sections_, entries_) != row_indexes(sections, entries);
  // An entry's identity: its kind and its row's key (else id) or its section's id (else title).
  // A row with neither has none: two such rows (another page's placeholder and a row of this
  // one) are not the same row.
  auto same = [](const std::vector<SettingsSectionData>& as, const Entry& a, const std::vector<SettingsSectionData>& bs,
                 const Entry& b) {
    if (!drawn_alike(a, b)) return false;
    const SettingsSectionData& sa = as[std::size_t(a.section)];
    const SettingsSectionData& sb = bs[std::size_t(b.section)];
    if (a.kind != Kind::Row) return same_text(sa.id, sb.id) && (!sa.id.isEmpty() || same_text(sa.title, sb.title));
    const SettingRowData& ra = sa.all_rows()[std::size_t(a.row)];
    const SettingRowData& rb = sb.all_rows()[std::size_t(b.row)];
    const QString& ka = ra.key.isEmpty() ? ra.id : ra.key;
    return !ka.isEmpty() && same_text(ka, rb.key.isEmpty() ? rb.id : rb.key);
  };
  // The entries that keep their identity at the start and at the end stay (a thread taken out
  // of a long listing takes out its row alone); between them, the entries are compared by place,
  // and what one side has more is taken out or put in at the end of that stretch.
  const std::size_t old_size = entries_.size();
  const std::size_t new_size = entries.size();
  std::size_t prefix = 0;
  while (prefix < old_size && prefix < new_size && same(sections_, entries_[prefix], sections, entries[prefix])) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old_size - prefix && suffix < new_size - prefix &&
         same(sections_, entries_[old_size - 1 - suffix], sections, entries[new_size - 1 - suffix]))
    ++suffix;
  const std::size_t old_middle = old_size - prefix - suffix;
  const std::size_t new_middle = new_size - prefix - suffix;
  const std::size_t common = prefix + std::min(old_middle, new_middle);

  // What differs is found while both pages are at hand; the signals go once the new one is in.
  // An entry of another kind (a header where a row was) is taken out and put in again: a view
  // keeps the item it made for the entry's kind. Indices are the new page's.
  std::vector<std::pair<int, QList<int>>> changed;
  std::vector<std::size_t> parts_changed;  // rows whose part lists take their new parts
  std::vector<std::pair<std::size_t, std::size_t>> replaced;  // runs [first, end) of other kinds
  int touched = 0;
  auto compare = [&](std::size_t o, std::size_t n) {
    QList<int> roles = entry_changes(sections_, entries_[o], sections, entries[n]);
    // A row's parts go to its part list, which announces what changed in them.
    const bool parts = !roles.isEmpty() && entries[n].kind == Kind::Row && !entries[n].item &&
                       roles.removeOne(SettingRowData::PartsRole);
    if (parts) parts_changed.push_back(n);
    if (parts || !roles.isEmpty()) ++touched;
    if (!roles.isEmpty()) changed.emplace_back(int(n), std::move(roles));
  };
  for (std::size_t i = 0; i < common; ++i) {
    if (!drawn_alike(entries_[i], entries[i])) {
      if (!replaced.empty() && replaced.back().second == i)
        replaced.back().second = i + 1;
      else
        replaced.emplace_back(i, i + 1);
      continue;
    }
    compare(i, i);
  }
  for (std::size_t k = 0; k < suffix; ++k) compare(old_size - suffix + k, new_size - suffix + k);
  if (part_lists_.size() < entries_.size()) part_lists_.resize(entries_.size(), nullptr);
  auto set_aside = [this](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
      if (part_lists_[i]) spare_lists_.push_back(std::exchange(part_lists_[i], nullptr));
  };
  updating_ = true;
  sections_ = std::move(sections);
  // Every entry that stays reads the new page from here on.
  for (std::size_t i = 0; i < common; ++i)
    if (drawn_alike(entries_[i], entries[i])) entries_[i] = entries[i];
  for (std::size_t k = 0; k < suffix; ++k) entries_[old_size - suffix + k] = entries[new_size - suffix + k];
  for (const auto& [first, end] : replaced) {
    set_aside(first, end);
    beginRemoveRows({}, int(first), int(end) - 1);
    entries_.erase(entries_.begin() + std::ptrdiff_t(first), entries_.begin() + std::ptrdiff_t(end));
    part_lists_.erase(part_lists_.begin() + std::ptrdiff_t(first), part_lists_.begin() + std::ptrdiff_t(end));
    endRemoveRows();
    beginInsertRows({}, int(first), int(end) - 1);
    entries_.insert(entries_.begin() + std::ptrdiff_t(first), entries.begin() + std::ptrdiff_t(first),
                    entries.begin() + std::ptrdiff_t(end));
    part_lists_.insert(part_lists_.begin() + std::ptrdiff_t(first), end - first, nullptr);
    endInsertRows();
    touched += int(end - first);
  }
  if (old_middle > new_middle) {
    const std::size_t gone = old_middle - new_middle;
    set_aside(common, common + gone);
    beginRemoveRows({}, int(common), int(common + gone) - 1);
    entries_.erase(entries_.begin() + std::ptrdiff_t(common), entries_.begin() + std::ptrdiff_t(common + gone));
    part_lists_.erase(part_lists_.begin() + std::ptrdiff_t(common), part_lists_.begin() + std::ptrdiff_t(common + gone));
    endRemoveRows();
    touched += int(gone);
  } else if (new_middle > old_middle) {
    const std::size_t added = new_middle - old_middle;
    beginInsertRows({}, int(common), int(common + added) - 1);
    entries_.insert(entries_.begin() + std::ptrdiff_t(common), entries.begin() + std::ptrdiff_t(common),
                    entries.begin() + std::ptrdiff_t(common + added));
    part_lists_.insert(part_lists_.begin() + std::ptrdiff_t(common), added, nullptr);
    endInsertRows();
    touched += int(added);
  }
  updating_ = false;
  // A list handed out while the entries were moving may have read a row that was about to move.
  if (std::exchange(made_while_updating_, false)) {
    for (std::size_t i = 0; i < part_lists_.size(); ++i)
      if (part_lists_[i] && entries_[i].kind == Kind::Row && !entries_[i].item) parts_changed.push_back(i);
  }
  for (std::size_t at : parts_changed)
    if (RowPartList* list = part_lists_[at]) {
      const Entry& e = entries_[at];
      list->set_parts(sections_[std::size_t(e.section)].all_rows()[std::size_t(e.row)].parts);
    }
  for (auto& [at, roles] : changed) {
    const QModelIndex i = index(at);
    emit dataChanged(i, i, roles);
  }
  // Entries taken out or put in move the view's own numbering of those after them.
  if (renumbered || old_middle != new_middle || !replaced.empty()) {
    ++index_revision_;
    emit indexesChanged();
  }
  return touched;
}

std::optional<int> SettingsSectionList::section_of(const QString& id) const {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].id == id) return int(i);
    for (const SettingRowData& r : sections_[i].all_rows())
      if (r.id == id || (!r.container_id.isEmpty() && r.container_id == id)) return int(i);
  }
  return std::nullopt;
}

std::optional<int> SettingsSectionList::entry_of(const QString& id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const SettingsSectionData& s = sections_[std::size_t(e.section)];
    if (e.kind == Kind::Row ? s.all_rows()[std::size_t(e.row)].id == id : s.id == id) return int(i);
  }
  return std::nullopt;
}

const SettingRowData* SettingsSectionList::find_row(const QString& id) const {
  for (const SettingsSectionData& s : sections_)
    for (const SettingRowData& r : s.all_rows())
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
