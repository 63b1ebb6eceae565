#pragma once
// The sidebar's list as a Qt model: one row per piece of the list body (draft, thread, shelf
// header, "Show n more", divider, empty state, search hit). A new list is applied as the
// removals, moves, insertions and changes that turn the old rows into it, so a change of one
// thread touches one row and the view keeps its delegates.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "ui/sidebar/legacy_row_views.h"
#include "ui/sidebar/list_row_views.h"
#include "ui/sidebar/subagent_row_view.h"
#include "ui/sidebar/thread_row_view.h"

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

// What a row of each kind shows; the divider shows nothing.
using RowView = std::variant<std::monostate, DraftRowView, ThreadRowView, ShelfRowView, HitRowView, NoteRowView,
                             SubagentRowView, GroupRowView, LegacyThreadView>;

struct SidebarRow {
  RowKind kind = RowKind::Thread;
  QString key;  // unique in the list: "thread:<id>", "shelf:working", ...
  Session* thread = nullptr;
  std::size_t project = 0;
  RowForm form = RowForm::Full;
  int place = -1;  // 0..8 among the first nine of the keyboard order
  RowView view;

  template <class View>
  const View& as() const { return std::get<View>(view); }
  bool operator==(const SidebarRow&) const = default;
};

// The list's roles: "kind" (the kind's name, which picks the delegate; a compact thread row is
// "compactThread"), "rowKey", and one typed
// role per kind of view ("thread", "draft", "shelf", "hit", "note", "subagent", "group",
// "legacyThread"); a row of another kind answers a view role with an empty view, never with
// nothing, so a delegate's typed property always has a value.
class SidebarRows : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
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
  // An empty list with the room the last apply's rows had: a list of a thousand rows is
  // fresh memory each time otherwise, and its pages fault in on every rebuild.
  std::vector<SidebarRow> take_spare();

  // What the applies since the last reset did, for tests and benchmarks; `applied` counts the
  // applies themselves (each a rebuild of the whole list).
  struct Counts {
    std::size_t inserted = 0, removed = 0, moved = 0, changed = 0, reset = 0, applied = 0;
  };
  const Counts& counts() const { return counts_; }
  void reset_counts() { counts_ = {}; }

 private:
  std::vector<SidebarRow> rows_;
  std::vector<SidebarRow> spare_;
  void keep_spare(std::vector<SidebarRow> used);
  Counts counts_;
};

}  // namespace qc::sidebar
