#include "ui/sidebar/sidebar_rows.h"

#include <unordered_set>

namespace qc::sidebar {

namespace {

using Getter = QVariant (*)(const SidebarRow&);
struct Role {
  const char* name;
  Getter get;
};

#define QC_ROLE(name, expr) Role{name, [](const SidebarRow& r) -> QVariant { return QVariant::fromValue(expr); }}
const Role kRoles[] = {
    QC_ROLE("kind", int(r.kind)),
    QC_ROLE("rowKey", r.key),
    QC_ROLE("threadId", r.thread_id),
    QC_ROLE("projectIndex", int(r.project)),
    QC_ROLE("form", int(r.form)),
    QC_ROLE("place", r.place),
    QC_ROLE("title", r.title),
    QC_ROLE("projectName", r.project_name),
    QC_ROLE("monogram", r.monogram),
    QC_ROLE("colorIndex", r.color_index),
    QC_ROLE("status", r.status),
    QC_ROLE("badge", r.badge),
    QC_ROLE("statusLabel", r.status_label),
    QC_ROLE("trailing", r.trailing),
    QC_ROLE("quiet", r.quiet),
    QC_ROLE("selected", r.selected),
    QC_ROLE("multiSelected", r.multi_selected),
    QC_ROLE("armed", r.armed),
    QC_ROLE("unsentDraft", r.unsent_draft),
    QC_ROLE("pinned", r.pinned),
    QC_ROLE("titlePending", r.title_pending),
    QC_ROLE("snoozeOffered", r.snooze_offered),
    QC_ROLE("renaming", r.renaming),
    QC_ROLE("branch", r.branch),
    QC_ROLE("machine", r.machine),
    QC_ROLE("remote", r.remote),
    QC_ROLE("worktreeMarker", r.worktree_marker),
    QC_ROLE("worktreeTooltip", r.worktree_tooltip),
    QC_ROLE("prNumber", r.pr_number),
    QC_ROLE("prState", r.pr_state),
    QC_ROLE("terminals", r.terminals),
    QC_ROLE("provider", r.provider),
    QC_ROLE("dropMode", r.drop_mode),
    QC_ROLE("text", r.text),
    QC_ROLE("detail", r.detail),
    QC_ROLE("open", r.open),
    QC_ROLE("accent", r.accent),
    QC_ROLE("highlighted", r.highlighted),
    QC_ROLE("button", r.button),
    QC_ROLE("hitIndex", r.index),
    QC_ROLE("led", r.led),
    QC_ROLE("icon", r.icon),
    QC_ROLE("stopTooltip", r.stop_tooltip),
    QC_ROLE("childThread", r.child_thread),
    QC_ROLE("subagentKey", r.subagent_key),
};
#undef QC_ROLE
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
}

}  // namespace qc::sidebar
