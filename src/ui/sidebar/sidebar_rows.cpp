#include "ui/sidebar/sidebar_rows.h"

#include <algorithm>
#include <unordered_set>

namespace qc::sidebar {

namespace {

constexpr QStringView kKindNames[] = {u"draft",        u"divider",    u"thread",    u"shelf",    u"more",
                                      u"empty",        u"hit",        u"noHits",    u"subagent", u"group",
                                      u"legacyThread", u"legacyMore", u"legacyNone"};

QVariant kind_of(const SidebarRow& r) {
  // Compact thread rows get a delegate of their own, so the list never turns a pooled full row
  // into a compact one.
  const bool compact = r.kind == RowKind::Thread && r.form != RowForm::Full;
  const QStringView name = compact ? QStringView(u"compactThread") : kKindNames[int(r.kind)];
  return QString::fromRawData(name.data(), name.size());  // static text, not copied per call
}

// The row's view of this type, or an empty one.
template <class View>
QVariant view_of(const SidebarRow& r) {
  if (const View* v = std::get_if<View>(&r.view)) return QVariant::fromValue(*v);
  return QVariant::fromValue(View{});
}

using Getter = QVariant (*)(const SidebarRow&);
struct Role {
  const char* name;
  Getter get;
};
const Role kRoles[] = {
    {"kind", kind_of},
    {"rowKey", [](const SidebarRow& r) { return QVariant(r.key); }},
    {"thread", view_of<ThreadRowView>},
    {"draft", view_of<DraftRowView>},
    {"shelf", view_of<ShelfRowView>},
    {"hit", view_of<HitRowView>},
    {"note", view_of<NoteRowView>},
    {"subagent", view_of<SubagentRowView>},
    {"group", view_of<GroupRowView>},
    {"legacyThread", view_of<LegacyThreadView>},
};
constexpr int kFirstRole = Qt::UserRole + 1;

}  // namespace

int SidebarRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant SidebarRows::data(const QModelIndex& index, int role) const {
  const int r = role - kFirstRole;
  if (!index.isValid() || index.row() >= int(rows_.size()) || r < 0 || r >= int(std::size(kRoles))) return {};
  return kRoles[r].get(rows_[std::size_t(index.row())]);
}

QHash<int, QByteArray> SidebarRows::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < int(std::size(kRoles)); ++i) names.insert(kFirstRole + i, kRoles[i].name);
  return names;
}

void SidebarRows::replace(std::size_t index, SidebarRow row) {
  if (index >= rows_.size() || rows_[index] == row) return;
  rows_[index] = std::move(row);
  ++counts_.changed;
  const QModelIndex at = this->index(int(index));
  emit dataChanged(at, at);
}

void SidebarRows::apply(std::vector<SidebarRow> next) {
  ++counts_.applied;
  // Most rebuilds keep every row in its place: then only the rows that differ change, and no
  // set of a thousand keys is made to find that out.
  if (rows_.size() == next.size() &&
      std::equal(rows_.begin(), rows_.end(), next.begin(), [](const SidebarRow& a, const SidebarRow& b) {
        return a.key == b.key;
      })) {
    for (std::size_t i = 0; i < next.size(); ++i) {
      if (rows_[i] == next[i]) continue;
      rows_[i] = std::move(next[i]);
      ++counts_.changed;
      emit dataChanged(index(int(i)), index(int(i)));
    }
    keep_spare(std::move(next));
    return;
  }
  // Everything different at once (a search starting, a scope change): one removal and one
  // insertion are cheaper than thousands of single steps.
  std::unordered_set<QString> wanted;
  wanted.reserve(next.size());
  for (const SidebarRow& r : next) wanted.insert(r.key);
  std::size_t kept = 0;
  for (const SidebarRow& r : rows_) kept += wanted.count(r.key);
  if (!rows_.empty() && kept == 0 && !next.empty()) {
    // Removed and inserted whole rather than reset: a reset makes the view drop every delegate
    // at once while their bindings still run.
    beginRemoveRows({}, 0, int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
    beginInsertRows({}, 0, int(next.size()) - 1);
    rows_ = std::move(next);
    endInsertRows();
    ++counts_.reset;
    return;
  }
  // Removals, from the back so indices stay valid.
  for (std::size_t i = rows_.size(); i-- > 0;) {
    if (wanted.count(rows_[i].key)) continue;
    beginRemoveRows({}, int(i), int(i));
    rows_.erase(rows_.begin() + std::ptrdiff_t(i));
    endRemoveRows();
    ++counts_.removed;
  }
  // Every old row left is wanted; one not yet placed lies after the place being filled.
  std::unordered_set<QString> present;
  for (const SidebarRow& r : rows_) present.insert(r.key);
  for (std::size_t i = 0; i < next.size(); ++i) {
    SidebarRow& row = next[i];
    if (i < rows_.size() && rows_[i].key == row.key) {
      if (!(rows_[i] == row)) {
        rows_[i] = std::move(row);
        ++counts_.changed;
        emit dataChanged(index(int(i)), index(int(i)));
      }
      continue;
    }
    if (present.count(row.key)) {
      std::size_t from = i + 1;
      while (rows_[from].key != row.key) ++from;
      beginMoveRows({}, int(from), int(from), {}, int(i));
      SidebarRow moved = std::move(rows_[from]);
      rows_.erase(rows_.begin() + std::ptrdiff_t(from));
      rows_.insert(rows_.begin() + std::ptrdiff_t(i), std::move(moved));
      endMoveRows();
      ++counts_.moved;
      if (!(rows_[i] == row)) {
        rows_[i] = std::move(row);
        ++counts_.changed;
        emit dataChanged(index(int(i)), index(int(i)));
      }
      continue;
    }
    beginInsertRows({}, int(i), int(i));
    rows_.insert(rows_.begin() + std::ptrdiff_t(i), std::move(row));
    endInsertRows();
    ++counts_.inserted;
  }
  keep_spare(std::move(next));
}

void SidebarRows::keep_spare(std::vector<SidebarRow> used) {
  used.clear();
  spare_ = std::move(used);
}

std::vector<SidebarRow> SidebarRows::take_spare() {
  std::vector<SidebarRow> out = std::move(spare_);
  spare_ = {};
  out.clear();
  return out;
}

}  // namespace qc::sidebar
