#pragma once
// The transcript's rows as a list model over a thread's session: one row per entry that shows
// something (a hidden item, a folded turn's work, a collapsed group's later calls make none).
// It follows the session per batch of item changes: the turns, groups, last user item and
// pending requests are worked out there, and a streaming delta changes only the rows it
// touches. The view only lays the rows out.

#include <QAbstractListModel>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "ui/chat/transcript/block_layout.h"
#include "ui/chat/transcript/display_rows.h"
#include "ui/chat/transcript/markdown_blocks.h"
#include "ui/chat/transcript/message_selection.h"
#include "ui/chat/transcript/view/transcript_rows.h"
#include "ui/metal/palette_link.h"

namespace qc {
class Session;
struct ItemChanges;
namespace jobs {
class Jobs;
}
}  // namespace qc

namespace qc::transcript {

class BlockListModel;
class TurnChangesCard;

// The blocks of a reply that are near the viewport, the ones a view makes items for: a window
// onto the block list with each block's index and top. It moves with the viewport and grows at
// its end while a reply streams, so the items of the blocks it keeps stay.
class BlockWindowModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by BlockListModel")
  // Where the window's items are placed from: their blockY is measured from it, so that they
  // keep whole-pixel places far down a huge reply, where the scene graph's floats would not.
  Q_PROPERTY(double origin READ origin NOTIFY originChanged)
 public:
  enum Role { BlockIndexRole = Qt::UserRole + 100, TopRole };
  explicit BlockWindowModel(BlockListModel* blocks);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  std::size_t first() const { return first_; }
  std::size_t last() const { return last_; }
  double origin() const { return origin_; }

 signals:
  void originChanged();

 private:
  friend class BlockListModel;
  // Moves the window to [first, last): blocks that stay keep their rows.
  void move_to(std::size_t first, std::size_t last);
  void move_rows(std::size_t first, std::size_t last);
  void blocks_changed(std::size_t first, std::size_t last, const QList<int>& roles = {});
  // Puts the origin on the step at or above the window's first block.
  void follow_origin();
  BlockListModel* blocks_;
  std::size_t first_ = 0, last_ = 0;
  double origin_ = 0;
};

// The blocks of one reply or plan. A streaming reply changes its last blocks only, so only
// their delegates are laid out again. A view makes items only for the blocks of its window:
// the others lie where their estimated (or once measured) heights put them.
class BlockListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by TranscriptModel")
  Q_PROPERTY(qc::transcript::BlockWindowModel* window READ window_object CONSTANT)
  Q_PROPERTY(double contentHeight READ content_height NOTIFY contentHeightChanged)
  // Between two blocks; a piece of a long code block is drawn up over it, joined to the one above.
  Q_PROPERTY(double spacing READ spacing CONSTANT)
 public:
  enum Role { KindRole = Qt::UserRole + 1, HtmlRole, CodeRole, LanguageRole, LevelRole, QuoteRole, ListRole,
              MarkerRole, TaskRole, HeaderRowRole, CellsRole, AlignmentsRole, ContinuesRole, ContinuedRole };
  explicit BlockListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  // The marker role is the list item's marker, a task item's box ("☐", "☑") in its place.
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Brings the blocks up to the text; returns how many blocks were changed, added or removed.
  // `grows`: the text is the last one with more at its end, as a streaming reply's is.
  std::size_t update(std::string_view text, bool grows = false);
  // Where the text given last lives (a reply's in its session), for the blocks parsed again
  // when they are asked for; without one the model keeps a copy of the text.
  void set_source(std::function<std::string_view()> source) { source_ = std::move(source); }
  const MarkdownDocument& document() const { return doc_; }
  MarkdownBlock block(std::size_t block) const { return doc_.block(block, text()); }
  // Whether a view is bound to it (a view connects to its signals).
  bool bound() const;

  // The view's width and, in the view's coordinates, the part of it that is worth items (the
  // viewport and a margin); a view outside a scrolled list gives none and gets every block.
  // A reply in a scrolled list has no items until its view says where the viewport is.
  void set_windowed(bool on);
  Q_INVOKABLE void setWidth(double width);
  Q_INVOKABLE void setViewport(double top, double bottom);
  Q_INVOKABLE void clearViewport();
  // A made block's laid-out height.
  Q_INVOKABLE void setBlockHeight(int block, double height);
  Q_INVOKABLE int blockAt(double y) const;
  Q_INVOKABLE double blockTop(int block) const;
  double content_height() const { return layout_.total(); }
  double spacing() const { return layout_.spacing(); }
  // The whole code block a block is a piece of (its own code when it is one piece).
  Q_INVOKABLE QString codeOf(int block) const;
  Q_INVOKABLE void copyCode(int block) const;
  BlockWindowModel* window_object() { return &window_; }
  const BlockWindowModel& window() const { return window_; }
  const BlockLayout& layout() const { return layout_; }

  // The selection across the reply's blocks: the view forwards the drag (press, then moves)
  // with the block under the pointer and the position in its text.
  Q_INVOKABLE void selectFrom(int block, int pos);
  Q_INVOKABLE void selectTo(int block, int pos);
  Q_INVOKABLE void selectAll();
  Q_INVOKABLE void clearSelection();
  Q_INVOKABLE bool hasSelection() const { return selection_ && !selection_->empty(); }
  // [start, end] of the selected part of a block's text; start == end for none.
  Q_INVOKABLE QVariantList selectionIn(int block) const;
  Q_INVOKABLE QString selectedText() const;
  // Puts the selected text on the clipboard; false when nothing is selected.
  Q_INVOKABLE bool copySelection() const;
  const std::optional<MessageSelection>& selection() const { return selection_; }

 signals:
  void selectionChanged();
  void contentHeightChanged();
  // Blocks above the viewport's top changed height by `delta`: a view keeps what it shows still.
  void shiftedAbove(double delta);

 private:
  std::size_t block_length(std::size_t block) const;
  std::string_view text() const { return source_ ? source_() : std::string_view(own_text_); }
  // Estimates the blocks from `first` on that were not measured since they last changed.
  void estimate_from(std::size_t first);
  void follow_viewport();
  // Moves the window after the current event: a height reported by an item may take it away.
  void follow_viewport_later();
  MarkdownDocument doc_;
  std::function<std::string_view()> source_;
  std::string own_text_;
  std::optional<MessageSelection> selection_;
  BlockLayout layout_;
  BlockMetrics metrics_;
  std::vector<bool> measured_;
  BlockWindowModel window_{this};
  bool windowed_ = false, has_viewport_ = false, follow_queued_ = false;
  double view_top_ = 0, view_bottom_ = 0;
};

class TranscriptModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat pane")
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY sessionChanged)
  Q_PROPERTY(bool foldTurns READ fold_turns WRITE set_fold_turns NOTIFY foldTurnsChanged)
  Q_PROPERTY(bool showCosts READ show_costs WRITE set_show_costs NOTIFY showCostsChanged)
  Q_PROPERTY(QString workingText READ working_text NOTIFY workingTextChanged)
  Q_PROPERTY(int itemCount READ item_count NOTIFY itemCountChanged)
  // The palette the rows' colours come from (a PaletteObject, the window's ActivePalette).
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY paletteChanged)
  // The window the rows are drawn in: a reply's growing text reaches them once a frame there.
  Q_PROPERTY(QQuickWindow* frameWindow READ frame_window WRITE set_frame_window NOTIFY frameWindowChanged)

 public:
  // The row role is a TranscriptRowView; a turn's changes row has its card (TurnChangesCard).
  enum Role { KindRole = Qt::UserRole + 1, ItemRole, RowRole, BlocksRole, ChangesRole };

  explicit TranscriptModel(QObject* parent = nullptr);
  ~TranscriptModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QObject* session_object() const;
  void set_session_object(QObject* session);
  void set_session(Session* session);
  bool fold_turns() const { return facts_.fold_turns; }
  void set_fold_turns(bool on);
  bool show_costs() const { return facts_.show_costs; }
  void set_show_costs(bool on);
  QString working_text() const { return working_text_; }
  int item_count() const;
  QObject* palette_object() const { return palette_.object(); }
  void set_palette_object(QObject* o);
  void set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }
  QQuickWindow* frame_window() const { return frame_window_; }
  void set_frame_window(QQuickWindow* window);
  // Where a plan is saved; without jobs (and none from the engine) it is written in place.
  void set_jobs(jobs::Jobs* jobs) { jobs_ = jobs; }
  // What the row of an item shows.
  TranscriptRowView row_view(std::size_t item) const;

  // What a click does.
  Q_INVOKABLE void toggleTurn(int turn_end);
  Q_INVOKABLE void toggleGroup(int first_member);
  Q_INVOKABLE void toggleMessage(int item);
  Q_INVOKABLE void toggleEntry(int item);  // a tool entry's sections, a plan's full text
  Q_INVOKABLE void stopTask(int item);
  Q_INVOKABLE void backgroundTool(int item);
  // Hands an http(s) address to the desktop; refuses anything else.
  Q_INVOKABLE bool openLink(const QString& href) const;
  Q_INVOKABLE void copyText(const QString& text) const;
  // Puts a reply's whole text on the clipboard (a reply's row does not carry a copy of it).
  Q_INVOKABLE void copyMessage(int item) const;
  // Saves an "ExitPlanMode" call's plan into the download folder or the thread's folder, off
  // the UI thread; `notification` reports the outcome.
  Q_INVOKABLE void savePlan(int item, bool to_workspace);
  Q_INVOKABLE QString planText(int item) const;
  // A plan's actions menu: "plan-copy" puts its text on the clipboard, "plan-download" and
  // "plan-save-workspace" save it.
  Q_INVOKABLE void planAction(int item, const QString& action);
  // The list row of an item, or -1 when it shows nothing.
  Q_INVOKABLE int rowOfItem(int item) const;
  // Makes an item show (its turn unfolded, its group expanded) and returns its row, for find
  // and reveal.
  Q_INVOKABLE int reveal(int item);

  // Blocks kept beyond those a view is bound to.
  static constexpr std::size_t kKeptBlocks = 64;

  // Tests and benchmarks.
  const std::vector<std::size_t>& shown_items() const { return shown_; }
  const DisplayRow& display_row(std::size_t item) const { return rows_.at(item); }
  // Rows announced as changed (dataChanged) by the last update, and rows inserted or removed.
  std::size_t last_changed_rows() const { return last_changed_; }
  std::size_t last_moved_rows() const { return last_moved_; }
  const BlockListModel* blocks_of(std::size_t item) const;
  // The changes card of the turn that ends at `turn_end`, made on first sight; null for an item
  // that ends no turn with changes.
  TurnChangesCard* changes_card(std::size_t turn_end) const;
  void refresh_working_text();

 signals:
  void sessionChanged();
  void foldTurnsChanged();
  void showCostsChanged();
  void workingTextChanged();
  void itemCountChanged();
  void paletteChanged();
  void frameWindowChanged();
  // The row to keep in view after a fold or an unfold changed the rows above or below it.
  void keepInView(int row);
  // "success" or "error", and the text of the window's notification.
  void notification(const QString& kind, const QString& text);
  // A turn's changes card asked for the whole turn's diff (an empty path) or one file's.
  void openDiffRequested(int turn_end, const QString& path);

 private:
  void rebuild();
  void on_items_updated(const ItemChanges& changes);
  void apply_changes(const ItemChanges& changes);
  // The replies' changes held for the next frame, applied now.
  void apply_held_replies();
  // Recomputes the rows of the merged ranges and tells the view what changed.
  void refresh(std::vector<std::pair<std::size_t, std::size_t>> ranges, const std::set<std::size_t>& touched);
  void apply_range(std::size_t lo, std::size_t hi, const std::set<std::size_t>& touched);
  // Every row again after a fact of all of them changed (folding, costs): only those that differ.
  void refresh_all();
  void gather_facts();
  bool awaiting_user() const;
  BlockListModel* blocks_for(std::size_t item) const;
  // Another palette: every shown row's colours change, and the changes cards'.
  void repaint();
  void follow_palette(TurnChangesCard& card) const;
  // Drops the oldest blocks that no view shows any more.
  void drop_unseen_blocks() const;

  QPointer<Session> session_;
  TimelineIndex index_;
  TimelineRanges ranges_;
  TimelineFacts facts_;
  std::set<std::size_t> expanded_groups_, expanded_messages_, turn_changes_;
  std::vector<DisplayRow> rows_;
  std::vector<std::size_t> shown_;  // item index of each list row
  // Parsed on first sight; only the recent ones stay once no view is bound to them.
  struct Blocks {
    std::unique_ptr<BlockListModel> model;
    std::uint64_t used = 0;
  };
  mutable std::unordered_map<std::size_t, Blocks> blocks_;
  mutable std::uint64_t blocks_clock_ = 0;
  // The changes cards, one per turn with changes, kept until the rows are built again.
  mutable std::unordered_map<std::size_t, std::unique_ptr<TurnChangesCard>> changes_cards_;
  mutable bool drop_queued_ = false;
  bool awaiting_ = false;
  std::size_t last_changed_ = 0, last_moved_ = 0;
  QString working_text_;
  QTimer working_timer_;
  jobs::Jobs* jobs_ = nullptr;
  QMetaObject::Connection items_connection_;
  QPointer<QQuickWindow> frame_window_;
  std::set<std::size_t> held_replies_;  // replies whose new text waits for the next frame
  metal::PaletteLink palette_{this, [this] { repaint(); }};
};

}  // namespace qc::transcript
