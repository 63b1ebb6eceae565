#include "ui/palette/palette_rows_model.h"
#include "toolkit/qstrings.h"

namespace qc::palette {

namespace {
using toolkit::qs;


// The same row: kept in place, redrawn when something it shows differs.
bool same_row(const PaletteItem& a, const PaletteItem& b) {
  return a.group == b.group && a.label == b.label && a.detail == b.detail;
}
bool same_look(const PaletteItem& a, const PaletteItem& b) {
  return a.icon == b.icon && a.label_suffix == b.label_suffix && a.detail_icon == b.detail_icon &&
         a.caption == b.caption && a.badge == b.badge && a.shortcut == b.shortcut && a.hint == b.hint &&
         a.action.kind == b.action.kind;
}

}  // namespace

int PaletteRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PaletteRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= rows_.size()) return {};
  const std::size_t i = std::size_t(index.row());
  const PaletteItem& r = rows_[i];
  switch (role) {
    case GroupRole: return qs(r.group);
    case HeaderRole: return i == 0 || rows_[i - 1].group != r.group ? qs(r.group).toUpper() : QString();
    case FirstHeaderRole: return i == 0;
    case IconRole: return qs(r.icon.name);
    case IconTintRole: return qs(r.icon.tint);
    case MonogramRole: return qs(r.icon.monogram);
    case HueRole: return r.icon.hue;
    case LabelRole: return qs(r.label);
    case LabelSuffixRole: return qs(r.label_suffix);
    case DetailRole: return qs(r.detail);
    case DetailIconRole: return qs(r.detail_icon);
    case CaptionRole: return qs(r.caption);
    case BadgeRole: return qs(r.badge);
    case ShortcutRole: return qs(r.shortcut);
    case HintRole: return qs(r.hint);
    case ActionableRole: return r.actionable();
    case OpensPageRole: return r.action.kind == PaletteAction::Kind::OpenPage;
    default: return {};
  }
}

QHash<int, QByteArray> PaletteRowsModel::roleNames() const {
  return {{GroupRole, "group"},
          {HeaderRole, "header"},
          {FirstHeaderRole, "firstHeader"},
          {IconRole, "icon"},
          {IconTintRole, "iconTint"},
          {MonogramRole, "monogram"},
          {HueRole, "hue"},
          {LabelRole, "label"},
          {LabelSuffixRole, "labelSuffix"},
          {DetailRole, "detail"},
          {DetailIconRole, "detailIcon"},
          {CaptionRole, "caption"},
          {BadgeRole, "badge"},
          {ShortcutRole, "shortcut"},
          {HintRole, "hint"},
          {ActionableRole, "actionable"},
          {OpensPageRole, "opensPage"}};
}

void PaletteRowsModel::apply(std::vector<PaletteItem> next) {
  std::size_t head = 0;
  while (head < rows_.size() && head < next.size() && same_row(rows_[head], next[head])) ++head;
  std::size_t tail = 0;
  while (tail < rows_.size() - head && tail < next.size() - head &&
         same_row(rows_[rows_.size() - 1 - tail], next[next.size() - 1 - tail]))
    ++tail;

  // Rows kept at both ends: a changed look redraws that row. The header of the first row after
  // a replaced middle may change too, so it is redrawn with them.
  const std::size_t old_mid = rows_.size() - head - tail;
  const std::size_t new_mid = next.size() - head - tail;
  std::vector<int> redraw;
  for (std::size_t i = 0; i < head; ++i)
    if (!same_look(rows_[i], next[i])) redraw.push_back(int(i));
  for (std::size_t k = 0; k < tail; ++k) {
    const std::size_t o = rows_.size() - tail + k;
    const std::size_t n = next.size() - tail + k;
    if (!same_look(rows_[o], next[n]) || (k == 0 && (old_mid > 0 || new_mid > 0))) redraw.push_back(int(n));
  }

  if (old_mid > 0) {
    beginRemoveRows({}, int(head), int(head + old_mid - 1));
    rows_.erase(rows_.begin() + std::ptrdiff_t(head), rows_.begin() + std::ptrdiff_t(head + old_mid));
    endRemoveRows();
  }
  if (new_mid > 0) {
    beginInsertRows({}, int(head), int(head + new_mid - 1));
    rows_.insert(rows_.begin() + std::ptrdiff_t(head), std::make_move_iterator(next.begin() + std::ptrdiff_t(head)),
                 std::make_move_iterator(next.begin() + std::ptrdiff_t(head + new_mid)));
    endInsertRows();
  }
  // Kept rows take their new values (the commands they carry were captured anew).
  for (std::size_t i = 0; i < head; ++i) rows_[i] = std::move(next[i]);
  for (std::size_t k = 0; k < tail; ++k) rows_[rows_.size() - tail + k] = std::move(next[next.size() - tail + k]);
  for (int i : redraw) emit dataChanged(index(i), index(i));
}

}  // namespace qc::palette
