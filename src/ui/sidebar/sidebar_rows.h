#pragma once
// The sidebar's list as a Qt model: one row per piece of the list body (draft, thread, shelf
// header, "Show n more", divider, empty state, search hit). A new list is applied as the
// removals, moves, insertions and changes that turn the old rows into it, so a change of one
// thread touches one row and the view keeps its delegates.

#include <QAbstractListModel>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qc {
class Session;
}

namespace qc::sidebar {

// Subagent: a running subagent of the thread row above it. Legacy*: the grouped list's header,
// thread row, "Show more" / "Show less" and "No threads yet".
enum class RowKind : int {
  Draft, Divider, Thread, Shelf, ShowMore, Empty, SearchHit, NoHits, Subagent,
  LegacyGroup, LegacyThread, LegacyShowMore, LegacyNoThreads
};
// The form of a thread row: full (three lines) or compact of one kind.
enum class RowForm : int { Full, Compact, CompactSnoozed, CompactSettled };

struct SidebarRow {
  RowKind kind = RowKind::Thread;
  QString key;  // unique in the list: "thread:<id>", "shelf:working", ...
  Session* thread = nullptr;
  std::size_t project = 0;
  RowForm form = RowForm::Full;
  int place = -1;  // 0..8 among the first nine of the keyboard order

  QString thread_id, title, project_name, monogram;
  int color_index = 0;
  int status = 255;
  bool badge = false;  // the status badge rests in the trailing slot (else `trailing`)
  QString status_label, trailing;  // the badge's label; the age or countdown at rest
  bool quiet = false, selected = false, multi_selected = false, armed = false, unsent_draft = false;
  bool pinned = false, title_pending = false, snooze_offered = false, renaming = false;
  QString branch, machine;
  bool remote = false, worktree_marker = false;
  QString worktree_tooltip;
  quint64 pr_number = 0;
  QString pr_state;
  int terminals = 0;
  QString provider;
  int drop_mode = 3;
  // Drafts, shelves, hits and the empty state.
  QString text, detail;
  bool open = false, accent = false, highlighted = false, button = false;
  int index = 0;  // the hit's position; a subagent's tool item
  // Subagent rows: the light (0 running, 2 failed, 3 done), the activity icon, the stop control's
  // tooltip (empty without one), the delegated child thread, the key of its element ids.
  int led = 3;
  QString icon, stop_tooltip, child_thread;
  QString subagent_key;  // as text: QML numbers lose the low bits of 64-bit keys

  bool operator==(const SidebarRow&) const = default;
};

class SidebarRows : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit SidebarRows(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const std::vector<SidebarRow>& rows() const { return rows_; }
  // Turns the rows into `next` with the fewest signals it can find.
  void apply(std::vector<SidebarRow> next);
  // Replaces one row in place (the tick's redraw of a time text).
  void replace(std::size_t index, SidebarRow row);

  // What the applies since the last reset did, for tests and benchmarks; `applied` counts the
  // applies themselves (each a rebuild of the whole list).
  struct Counts {
    std::size_t inserted = 0, removed = 0, moved = 0, changed = 0, reset = 0, applied = 0;
  };
  const Counts& counts() const { return counts_; }
  void reset_counts() { counts_ = {}; }

 private:
  std::vector<SidebarRow> rows_;
  Counts counts_;
};

}  // namespace qc::sidebar
