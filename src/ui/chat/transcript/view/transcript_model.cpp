#include "ui/chat/transcript/view/transcript_model.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QUrl>
#include <algorithm>

#include "clock/clock.h"
#include "jobs/jobs.h"
#include "records/record_time.h"
#include "session/session.h"
#include "session/thread_commands.h"
#include "text/white_space.h"
#include "ui/changes/turn_changes_card.h"
#include "ui/chat/transcript/plan_file.h"
#include "ui/chat/transcript/small_rows.h"
#include "ui/chat/transcript/tool_entry.h"
#include "ui/metal/frame_gate.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/theme.h"
#include "ui/themes/palette.h"
#include "toolkit/qstrings.h"

namespace qc::transcript {

namespace {
using toolkit::qs;


std::string_view block_kind(MarkdownBlock::Kind kind) {
  switch (kind) {
    case MarkdownBlock::Kind::Paragraph: return "paragraph";
    case MarkdownBlock::Kind::Heading: return "heading";
    case MarkdownBlock::Kind::Code: return "code";
    case MarkdownBlock::Kind::TableRow: return "row";
    case MarkdownBlock::Kind::Rule: return "rule";
  }
  return "paragraph";
}

std::string_view shown_text(const item::Assistant& a) {
  return std::string_view(a.text).substr(0, std::min(a.shown, a.text.size()));
}

QString stamp(std::uint64_t ms) {
  return qs(clock::timeline_stamp(wall_time(ms)));
}
QString long_stamp(std::uint64_t ms) { return qs(clock::long_stamp(wall_time(ms))); }

void merge(std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (auto r : ranges) {
    if (r.first >= r.second) continue;
    if (!out.empty() && r.first <= out.back().second) {
      out.back().second = std::max(out.back().second, r.second);
    } else {
      out.push_back(r);
    }
  }
  ranges = std::move(out);
}

}  // namespace

// ---- BlockListModel ----

int BlockListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(doc_.size());
}

QHash<int, QByteArray> BlockListModel::roleNames() const {
  return {{KindRole, "kind"},         {HtmlRole, "html"},       {CodeRole, "code"},
          {LanguageRole, "language"}, {LevelRole, "level"},     {QuoteRole, "quoteDepth"},
          {ListRole, "listDepth"},    {MarkerRole, "marker"},   {TaskRole, "task"},
          {HeaderRowRole, "headerRow"}, {CellsRole, "cells"},   {AlignmentsRole, "alignments"},
          {ContinuesRole, "continues"}, {ContinuedRole, "continued"}};
}

QVariant BlockListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(doc_.size())) return {};
  const MarkdownBlock b = block(static_cast<std::size_t>(index.row()));
  switch (role) {
    case KindRole: return qs(block_kind(b.kind));
    case HtmlRole: return qs(b.html);
    case CodeRole: {
      // A piece that goes on below shows no empty line where its last one ends.
      std::string_view code = b.code;
      if (b.continued && !code.empty() && code.back() == '\n') code.remove_suffix(1);
      return qs(code);
    }
    case LanguageRole: return qs(b.language);
    case LevelRole: return b.level;
    case QuoteRole: return b.quote_depth;
    case ListRole: return b.list_depth;
    case MarkerRole:  // a task item's box stands for its marker
      if (b.task == MarkdownBlock::Task::Open) return QStringLiteral("\u2610");
      if (b.task == MarkdownBlock::Task::Done) return QStringLiteral("\u2611");
      return qs(b.marker);
    case TaskRole: return static_cast<int>(b.task);
    case HeaderRowRole: return b.header_row;
    case CellsRole: {
      QStringList cells;
      for (const auto& c : b.cells) cells << qs(c);
      return cells;
    }
    case AlignmentsRole: {
      QVariantList a;
      for (int v : b.alignments) a << v;
      return a;
    }
    case ContinuesRole: return b.continues;
    case ContinuedRole: return b.continued;
  }
  return {};
}

QString BlockListModel::codeOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= doc_.size()) return {};
  std::size_t first = static_cast<std::size_t>(index);
  while (first > 0 && doc_.brief(first).continues) --first;
  std::string code;
  for (std::size_t i = first; i < doc_.size(); ++i) {
    const MarkdownBlock piece = block(i);
    code += piece.code;
    if (!piece.continued) break;
  }
  return qs(code);
}

void BlockListModel::copyCode(int block) const {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(codeOf(block));
}

bool BlockListModel::bound() const {
  const auto inserted = QMetaMethod::fromSignal(&QAbstractItemModel::rowsInserted);
  return isSignalConnected(inserted) || window_.isSignalConnected(inserted);
}

std::size_t BlockListModel::update(std::string_view text, bool grows) {
  if (!source_) own_text_.assign(text);
  const std::size_t before = doc_.size();
  const std::size_t first = grows ? doc_.append(text) : doc_.update(text);
  const std::size_t after = doc_.size();
  if (first >= std::max(before, after)) return 0;
  // Blocks from `first` on changed: the common part is changed in place, the rest added or removed.
  const std::size_t common = std::min(before, after);
  if (first < common) emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(common - 1)));
  if (after > before) {
    beginInsertRows({}, static_cast<int>(before), static_cast<int>(after - 1));
    endInsertRows();
  } else if (before > after) {
    beginRemoveRows({}, static_cast<int>(after), static_cast<int>(before - 1));
    endRemoveRows();
  }
  if (selection_ && after < before) {
    selection_.reset();
    emit selectionChanged();
  }
  const double height = layout_.total();
  layout_.resize(after);
  measured_.resize(after, false);
  // A changed block with an item measures itself again; the others are estimated again.
  for (std::size_t i = first; i < std::min(common, after); ++i)
    if (i < window_.first() || i >= window_.last()) measured_[i] = false;
  estimate_from(first);
  if (window_.last() > after) window_.move_to(std::min(window_.first(), after), after);
  window_.blocks_changed(first, common);
  if (layout_.total() != height) window_.blocks_changed(first + 1, after, {BlockWindowModel::TopRole});
  follow_viewport();
  if (layout_.total() != height) emit contentHeightChanged();
  return std::max(before, after) - first;
}

// ---- TranscriptModel ----

TranscriptModel::TranscriptModel(QObject* parent) : QAbstractListModel(parent) {
  facts_.toggled_turns = nullptr;
  facts_.turn_changes = &turn_changes_;
  facts_.expanded_groups = &expanded_groups_;
  facts_.expanded_messages = &expanded_messages_;
  working_timer_.setInterval(1000);
  connect(&working_timer_, &QTimer::timeout, this, &TranscriptModel::refresh_working_text);
}

TranscriptModel::~TranscriptModel() = default;

QObject* TranscriptModel::session_object() const { return session_.data(); }

void TranscriptModel::set_palette_object(QObject* o) {
  if (palette_.set_object(o)) emit paletteChanged();
}

void TranscriptModel::repaint() {
  for (auto& [turn, card] : changes_cards_) follow_palette(*card);
  if (!shown_.empty()) emit dataChanged(index(0), index(static_cast<int>(shown_.size()) - 1), {RowRole});
}

void TranscriptModel::follow_palette(TurnChangesCard& card) const {
  if (QObject* palette = palette_.object())
    card.set_palette_object(palette);
  else
    card.set_palette(palette_.palette());
}

void TranscriptModel::set_session_object(QObject* session) { set_session(qobject_cast<Session*>(session)); }

void TranscriptModel::set_session(Session* session) {
  if (session_ == session) return;
  if (session_) disconnect(session_, nullptr, this, nullptr);
  if (session) session->load_items_in_background();  // they come with an update of all rows
  session_ = session;
  expanded_groups_.clear();
  expanded_messages_.clear();
  if (session_) {
    connect(session_, &Session::items_updated, this, &TranscriptModel::on_items_updated);
    // The view lets go of the rows first (it binds to a model with a thread): emptied under it
    // while it still made a row past the end, it cancelled that row by an index no longer there.
    connect(session_, &QObject::destroyed, this, [this] {
      emit sessionChanged();
      rebuild();
    });
  }
  rebuild();
  emit sessionChanged();
}

void TranscriptModel::set_fold_turns(bool on) {
  if (facts_.fold_turns == on) return;
  facts_.fold_turns = on;
  refresh_all();
  emit foldTurnsChanged();
}

void TranscriptModel::set_show_costs(bool on) {
  if (facts_.show_costs == on) return;
  facts_.show_costs = on;
  refresh_all();
  emit showCostsChanged();
}

void TranscriptModel::refresh_all() {
  if (!session_) return;
  refresh({{0, session_->items.size()}}, {});
}

int TranscriptModel::item_count() const { return session_ ? static_cast<int>(session_->items.size()) : 0; }

int TranscriptModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QHash<int, QByteArray> TranscriptModel::roleNames() const {
  return {{KindRole, "kind"}, {ItemRole, "item"}, {RowRole, "row"}, {BlocksRole, "blocks"}, {ChangesRole, "changes"}};
}

QVariant TranscriptModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(shown_.size()) || !session_) return {};
  const std::size_t item = shown_[static_cast<std::size_t>(index.row())];
  if (item >= rows_.size() || item >= session_->items.size()) return {};
  switch (role) {
    case KindRole: return qs(row_kind_name(rows_[item].kind));
    case ItemRole: return static_cast<int>(item);
    case RowRole: return QVariant::fromValue(row_view(item));
    case BlocksRole: return QVariant::fromValue(static_cast<QObject*>(blocks_for(item)));
    case ChangesRole:
      return QVariant::fromValue(
          static_cast<QObject*>(rows_[item].kind == RowKind::TurnChanges ? changes_card(item) : nullptr));
  }
  return {};
}

void TranscriptModel::gather_facts() {
  if (!session_) return;
  facts_.working = session_->status == SessionStatus::Working;
  facts_.preparing = session_->preparing;
  facts_.awaiting_user = awaiting_;
  facts_.folder = session_->cwd;
  facts_.toggled_turns = &session_->unfolded_turns;
  turn_changes_.clear();
  for (const auto& [end, changes] : session_->turn_changes)
    if (!changes.files.empty()) turn_changes_.insert(static_cast<std::size_t>(end));
}

bool TranscriptModel::awaiting_user() const {
  for (const auto& item : session_->items) {
    if (const auto* tool = item.as<item::Tool>()) {
      if (tool->permission && tool->permission->permission == PermissionState::Pending) return true;
    } else if (const auto* q = item.as<item::Question>()) {
      if (!q->answer) return true;
    }
  }
  return false;
}

void TranscriptModel::rebuild() {
  held_replies_.clear();
  // Its rows go and the new ones come, never as a reset: a view that reset while it was still
  // making a row past the new last one cancelled it by an index the model no longer had
  // ("DelegateModel::cancel: index out range").
  if (!shown_.empty()) {
    beginRemoveRows({}, 0, static_cast<int>(shown_.size()) - 1);
    shown_.clear();
    endRemoveRows();
  }
  rows_.clear();
  blocks_.clear();
  changes_cards_.clear();
  std::vector<std::size_t> shown;
  if (session_) {
    const Items& items = session_->items;
    awaiting_ = awaiting_user();
    gather_facts();
    index_.rebuild(items);
    ranges_.rebuild(items);
    compute_rows(items, index_, facts_, 0, items.size(), rows_);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (!rows_[i].empty()) shown.push_back(i);
  }
  last_changed_ = 0;
  last_moved_ = shown.size();
  if (!shown.empty()) {
    beginInsertRows({}, 0, static_cast<int>(shown.size()) - 1);
    shown_ = std::move(shown);
    endInsertRows();
  }
  refresh_working_text();
  emit itemCountChanged();
}

void TranscriptModel::set_frame_window(QQuickWindow* window) {
  if (frame_window_ == window) return;
  apply_held_replies();
  frame_window_ = window;
  emit frameWindowChanged();
}

void TranscriptModel::on_items_updated(const ItemChanges& changes) {
  if (!session_) return;
  // A reply's deltas that come between two frames are laid out once, as the frame begins; the
  // session has every one of them.
  metal::FrameGate* gate = metal::FrameGate::of(frame_window_);
  if (changes.replies_only && !changes.all && !changes.changed.empty() && gate && gate->holds()) {
    held_replies_.insert(changes.changed.begin(), changes.changed.end());
    gate->request(this, [this] { apply_held_replies(); });
    return;
  }
  // Anything else is applied at once, after the replies held before it.
  if (gate) gate->flush(this);
  apply_held_replies();
  apply_changes(changes);
}

void TranscriptModel::apply_held_replies() {
  if (held_replies_.empty() || !session_) {
    held_replies_.clear();
    return;
  }
  ItemChanges held;
  held.first_added = session_->items.size();
  held.changed.assign(held_replies_.begin(), held_replies_.end());
  held.replies_only = true;
  held_replies_.clear();
  apply_changes(held);
}

void TranscriptModel::apply_changes(const ItemChanges& changes) {
  const Items& items = session_->items;
  if (changes.all || items.size() < rows_.size()) {
    rebuild();
    return;
  }
  const std::size_t first_added = std::min(changes.first_added, items.size());
  const bool grew = first_added < items.size();
  const auto old_last_user = index_.last_user();
  const bool old_working = facts_.working, old_preparing = facts_.preparing, old_awaiting = awaiting_;

  // Requests only change with a tool call or a question.
  bool requests_may_change = false;
  for (std::size_t c : changes.changed)
    if (c < items.size() && (items[c].is<item::Tool>() || items[c].is<item::Question>())) requests_may_change = true;
  for (std::size_t i = first_added; i < items.size(); ++i)
    if (items[i].is<item::Tool>() || items[i].is<item::Question>()) requests_may_change = true;
  if (requests_may_change) awaiting_ = awaiting_user();
  const std::set<std::size_t> old_turn_changes = turn_changes_;
  gather_facts();

  std::size_t from = first_added;
  for (std::size_t c : changes.changed) from = std::min(from, c);
  if (from < items.size() || grew) index_.update(items, from);
  ranges_.append(items, first_added);
  rows_.resize(items.size());

  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::set<std::size_t> touched(changes.changed.begin(), changes.changed.end());
  for (std::size_t c : changes.changed) {
    if (c >= items.size()) continue;
    ranges.emplace_back(c, c + 1);
    if (items[c].is<item::Tool>()) ranges.push_back(TimelineRanges::run_range(items, c));
  }
  if (grew) {
    for (std::size_t i = first_added; i < items.size(); ++i) {
      touched.insert(i);
      if (items[i].is<item::TurnEnd>()) ranges.push_back(ranges_.turn_range(items, i == 0 ? 0 : i - 1));
    }
    if (first_added > 0) ranges.push_back(TimelineRanges::run_range(items, first_added - 1));
    ranges.emplace_back(first_added, items.size());
  }
  auto add_item = [&](std::optional<std::size_t> i) {
    if (i && *i < items.size()) ranges.emplace_back(*i, *i + 1);
  };
  if (old_last_user != index_.last_user() || old_working != facts_.working || old_preparing != facts_.preparing ||
      old_awaiting != awaiting_) {
    add_item(old_last_user);
    add_item(index_.last_user());
  }
  if (old_working != facts_.working && !items.empty()) {
    // The items after the last user message belong to the turn that started or stopped.
    const std::size_t turn_first = index_.last_user() ? *index_.last_user() + 1 : 0;
    ranges.emplace_back(std::min(turn_first, items.size()), items.size());
    // The latest group's header follows the running turn.
    std::size_t last = items.size();
    while (last > 0 && (items[last - 1].is<item::TaskEvent>() ||
                        (items[last - 1].is<item::Tool>() && items[last - 1].as<item::Tool>()->name == "TodoWrite")))
      --last;
    if (last > 0) ranges.push_back(TimelineRanges::run_range(items, last - 1));
  }
  if (old_turn_changes != turn_changes_) {
    for (std::size_t t : old_turn_changes) add_item(t);
    for (std::size_t t : turn_changes_) add_item(t);
  }
  refresh(std::move(ranges), touched);
  // A turn whose changes came again reads them again.
  for (std::size_t c : touched)
    if (auto it = changes_cards_.find(c); it != changes_cards_.end()) it->second->reload();
  // A reply or plan whose blocks exist follows its text.
  for (std::size_t c : touched) {
    auto it = blocks_.find(c);
    if (it == blocks_.end() || c >= items.size()) continue;
    if (const auto* a = items[c].as<item::Assistant>()) it->second.model->update(shown_text(*a), true);
    else if (const auto* t = items[c].as<item::Tool>()) it->second.model->update(plan_from_tool_input(t->input).text);
  }
  if (grew) emit itemCountChanged();
  if (old_working != facts_.working) refresh_working_text();
}

void TranscriptModel::refresh(std::vector<std::pair<std::size_t, std::size_t>> ranges,
                              const std::set<std::size_t>& touched) {
  last_changed_ = 0;
  last_moved_ = 0;
  merge(ranges);
  // From the end, so the list rows of earlier ranges stay where they are found.
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) apply_range(it->first, it->second, touched);
}

void TranscriptModel::apply_range(std::size_t lo, std::size_t hi, const std::set<std::size_t>& touched) {
  const Items& items = session_->items;
  hi = std::min(hi, items.size());
  if (lo >= hi) return;
  std::vector<DisplayRow> old(rows_.begin() + static_cast<std::ptrdiff_t>(lo),
                              rows_.begin() + static_cast<std::ptrdiff_t>(hi));
  compute_rows(items, index_, facts_, lo, hi, rows_);

  const auto row_lo = std::lower_bound(shown_.begin(), shown_.end(), lo) - shown_.begin();
  const auto row_hi = std::lower_bound(shown_.begin(), shown_.end(), hi) - shown_.begin();
  std::vector<std::size_t> now;
  for (std::size_t i = lo; i < hi; ++i)
    if (!rows_[i].empty()) now.push_back(i);
  const std::vector<std::size_t> before(shown_.begin() + row_lo, shown_.begin() + row_hi);

  auto changed = [&](std::size_t i) { return touched.count(i) > 0 || !(old[i - lo] == rows_[i]); };
  if (now == before) {
    // Same rows: announce only those whose content changed, in runs.
    std::ptrdiff_t run_start = -1;
    for (std::size_t k = 0; k <= now.size(); ++k) {
      const bool c = k < now.size() && changed(now[k]);
      if (c && run_start < 0) run_start = static_cast<std::ptrdiff_t>(k);
      if (!c && run_start >= 0) {
        emit dataChanged(index(static_cast<int>(row_lo + run_start)), index(static_cast<int>(row_lo + k - 1)));
        last_changed_ += k - static_cast<std::size_t>(run_start);
        run_start = -1;
      }
    }
    return;
  }
  // Rows came or went: keep the common head and tail, replace the middle.
  std::size_t head = 0;
  while (head < now.size() && head < before.size() && now[head] == before[head] && !changed(now[head])) ++head;
  std::size_t tail = 0;
  while (tail < now.size() - head && tail < before.size() - head &&
         now[now.size() - 1 - tail] == before[before.size() - 1 - tail] && !changed(now[now.size() - 1 - tail]))
    ++tail;
  const int first_row = static_cast<int>(row_lo + head);
  const std::size_t removed = before.size() - head - tail, added = now.size() - head - tail;
  if (removed > 0) {
    beginRemoveRows({}, first_row, first_row + static_cast<int>(removed) - 1);
    shown_.erase(shown_.begin() + first_row, shown_.begin() + first_row + static_cast<std::ptrdiff_t>(removed));
    endRemoveRows();
  }
  if (added > 0) {
    beginInsertRows({}, first_row, first_row + static_cast<int>(added) - 1);
    shown_.insert(shown_.begin() + first_row, now.begin() + static_cast<std::ptrdiff_t>(head),
                  now.begin() + static_cast<std::ptrdiff_t>(head + added));
    endInsertRows();
  }
  last_moved_ += removed + added;
}

void TranscriptModel::refresh_working_text() {
  QString text;
  if (session_ && facts_.working) {
    std::optional<std::uint64_t> elapsed;
    if (session_->turn_started)
      elapsed = static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(Session::Clock::now() - *session_->turn_started).count());
    text = qs(working_row_text(elapsed));
  }
  if (facts_.working && !working_timer_.isActive()) working_timer_.start();
  if (!facts_.working) working_timer_.stop();
  if (text != working_text_) {
    working_text_ = text;
    emit workingTextChanged();
  }
}

// ---- what a row shows ----

TranscriptRowView TranscriptModel::row_view(std::size_t i) const {
  const DisplayRow& r = rows_[i];
  const TimelineItem& item = session_->items[i];
  const metal::Palette& p = palette_.palette();
  TranscriptRowView m;
  m.spacing = r.spacing;
  m.working = r.working_row;
  if (r.header) {
    m.has_header = true;
    TurnHeaderView& h = m.header;
    h.turn_end = static_cast<int>(r.header->turn_end);
    h.text = qs(r.header->text);
    h.foldable = r.header->foldable;
    h.expanded = r.header->expanded;
    h.cost = r.header->cost ? qs(*r.header->cost) : QString();
    h.time = stamp(r.header->ended_at);
    h.time_tooltip = long_stamp(r.header->ended_at);
  }
  switch (r.kind) {
    case RowKind::User:
    case RowKind::DelegatedResult: {
      const auto& u = *item.as<item::User>();
      const bool is_long = user_text_long(u.text);
      m.full = qs(u.text);
      m.folds = is_long;
      m.expanded = r.expanded_message;
      m.unfold_label = r.expanded_message ? QStringLiteral("Show less") : QStringLiteral("Show full message");
      m.text = is_long && !r.expanded_message ? qs(folded_user_text(u.text)) : qs(u.text);
      if (r.kind == RowKind::DelegatedResult) m.label = qs(kDelegatedResultLabel);
      for (const auto& a : u.attachments) m.attachments << qs(a);
      m.time = stamp(u.at);
      m.time_tooltip = long_stamp(u.at);
      break;
    }
    case RowKind::Assistant: {
      const auto& a = *item.as<item::Assistant>();
      // A reply still being written is not empty yet, only not shown yet.
      m.empty_response = !r.running && text::is_blank(shown_text(a));
      m.answer = r.answer_at.has_value();
      if (r.answer_at) {
        m.time = stamp(*r.answer_at);
        m.time_tooltip = long_stamp(*r.answer_at);
      }
      break;
    }
    case RowKind::ToolEntry:
    case RowKind::WorkGroup: {
      const auto& tool = *item.as<item::Tool>();
      m.group_first = static_cast<int>(r.group_first);
      m.group_expanded = r.group_expanded;
      m.entry_shown = r.kind == RowKind::ToolEntry || r.group_entry;
      m.entry = tool_entry_view(tool, facts_.folder, p);
      if (r.group) paint_group(*r.group, p, m);
      break;
    }
    case RowKind::Plan: {
      const auto& tool = *item.as<item::Tool>();
      const PlanText plan = plan_from_tool_input(tool.input);
      const bool is_long = plan_is_long(plan.text);
      m.title = qs(plan.title);
      m.folds = is_long;
      m.expanded = tool.view_flag;
      m.full_shown = !is_long || tool.view_flag;
      m.preview_shown = !m.full_shown;
      m.unfold_label = tool.view_flag ? QStringLiteral("Collapse plan") : QStringLiteral("Expand plan");
      m.text = qs(is_long && !tool.view_flag ? plan_preview(plan.text) : plan.text);
      break;
    }
    case RowKind::QuestionRecord: {
      const auto& tool = *item.as<item::Tool>();
      for (const auto& [q, a] : question_record_pairs(tool)) m.pairs.push_back({qs(q), qs(a)});
      if (auto status = question_record_status(tool)) {
        m.status = qs(status->text);
        m.status_color = metal::to_qcolor(row_color(status->color, p));
      }
      break;
    }
    case RowKind::Notice:
    case RowKind::ErrorNotice: {
      const auto& n = *item.as<item::Notice>();
      const NoticeText t = r.kind == RowKind::Notice ? notice_text(n.text) : NoticeText{n.text, false};
      m.text = qs(t.text);
      m.compacted = t.compacted;
      break;
    }
    case RowKind::ExtensionQuestion: {
      const auto& q = *item.as<item::Question>();
      m.title = qs(q.title);
      paint_extension_answer(q.answer, p, m);
      break;
    }
    case RowKind::TaskEvent: {
      const auto& t = *item.as<item::TaskEvent>();
      const StatusText label = task_event_label(t.status);
      m.summary = qs(t.summary);
      m.label = qs(label.text);
      m.label_color = metal::to_qcolor(row_color(label.color, p));
      break;
    }
    case RowKind::TurnChanges:
      m.turn = static_cast<int>(i);
      break;
    case RowKind::Empty: break;
  }
  return m;
}

TurnChangesCard* TranscriptModel::changes_card(std::size_t turn_end) const {
  if (!session_ || !turn_changes_.count(turn_end)) return nullptr;
  auto& card = changes_cards_[turn_end];
  if (!card) {
    card = std::make_unique<TurnChangesCard>();
    QQmlEngine::setObjectOwnership(card.get(), QQmlEngine::CppOwnership);
    follow_palette(*card);
    card->set_turn(static_cast<int>(turn_end));
    card->set_session(session_);
    connect(card.get(), &TurnChangesCard::diffRequested, this, &TranscriptModel::openDiffRequested);
  }
  return card.get();
}

BlockListModel* TranscriptModel::blocks_for(std::size_t i) const {
  if (!session_ || i >= session_->items.size()) return nullptr;
  const TimelineItem& item = session_->items[i];
  const auto* a = item.as<item::Assistant>();
  const auto* t = a ? nullptr : item.as<item::Tool>();
  if (!a && !(t && t->name == "ExitPlanMode")) return nullptr;
  Blocks& slot = blocks_[i];
  slot.used = ++blocks_clock_;
  if (!slot.model) {
    slot.model = std::make_unique<BlockListModel>();
    QQmlEngine::setObjectOwnership(slot.model.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(slot.model->window_object(), QQmlEngine::CppOwnership);
    // A reply's items are made near the viewport only: it may be longer than memory allows.
    slot.model->set_windowed(a != nullptr);
    if (a) {
      // The reply's blocks are parsed again from the session's text, not from a copy.
      slot.model->set_source([this, i]() -> std::string_view {
        if (!session_ || i >= session_->items.size()) return {};
        const auto* reply = session_->items[i].as<item::Assistant>();
        return reply ? shown_text(*reply) : std::string_view();
      });
      slot.model->update(shown_text(*a), true);
    }
    else slot.model->update(plan_from_tool_input(t->input).text);
    if (blocks_.size() > 2 * kKeptBlocks && !drop_queued_) {
      // Not while a view is asking for data.
      drop_queued_ = true;
      QMetaObject::invokeMethod(const_cast<TranscriptModel*>(this), [this] { drop_unseen_blocks(); }, Qt::QueuedConnection);
    }
  }
  return slot.model.get();
}

void TranscriptModel::drop_unseen_blocks() const {
  drop_queued_ = false;
  std::vector<std::pair<std::uint64_t, std::size_t>> unseen;
  for (const auto& [item, b] : blocks_)
    if (!b.model->bound()) unseen.emplace_back(b.used, item);
  if (unseen.size() <= kKeptBlocks) return;
  std::sort(unseen.begin(), unseen.end());
  for (std::size_t k = 0; k + kKeptBlocks < unseen.size(); ++k) blocks_.erase(unseen[k].second);
}

const BlockListModel* TranscriptModel::blocks_of(std::size_t item) const {
  auto it = blocks_.find(item);
  return it == blocks_.end() ? nullptr : it->second.model.get();
}

// ---- clicks ----

void TranscriptModel::toggleTurn(int turn_end) {
  if (!session_ || turn_end < 0) return;
  const auto t = static_cast<std::size_t>(turn_end);
  if (t >= session_->items.size() || !session_->items[t].is<item::TurnEnd>()) return;
  session_->commands().toggle_turn_folded(t);
  refresh({ranges_.turn_range(session_->items, t == 0 ? 0 : t - 1)}, {});
  const auto& span = index_.span(t);
  if (span) emit keepInView(rowOfItem(static_cast<int>(span->start)));
}

void TranscriptModel::toggleGroup(int first_member) {
  if (!session_ || first_member < 0 || static_cast<std::size_t>(first_member) >= session_->items.size()) return;
  const auto f = static_cast<std::size_t>(first_member);
  if (!expanded_groups_.erase(f)) expanded_groups_.insert(f);
  refresh({TimelineRanges::run_range(session_->items, f)}, {});
  emit keepInView(rowOfItem(first_member));
}

void TranscriptModel::toggleMessage(int item) {
  if (!session_ || item < 0 || static_cast<std::size_t>(item) >= session_->items.size()) return;
  const auto i = static_cast<std::size_t>(item);
  if (!expanded_messages_.erase(i)) expanded_messages_.insert(i);
  refresh({{i, i + 1}}, {i});
  emit keepInView(rowOfItem(item));
}

void TranscriptModel::toggleEntry(int item) {
  if (session_ && item >= 0) session_->commands().toggle_tool_expanded(static_cast<std::size_t>(item));
}

void TranscriptModel::stopTask(int item) {
  if (!session_ || item < 0 || static_cast<std::size_t>(item) >= session_->items.size()) return;
  const auto* tool = session_->items[static_cast<std::size_t>(item)].as<item::Tool>();
  if (tool && tool->background_task_id) session_->commands().stop_task(*tool->background_task_id);
}

void TranscriptModel::backgroundTool(int item) {
  if (session_ && item >= 0) session_->commands().move_to_background(static_cast<std::size_t>(item));
}

bool TranscriptModel::openLink(const QString& href) const {
  if (!openable_link(href.toStdString())) return false;
  return QDesktopServices::openUrl(QUrl(href));
}

void TranscriptModel::copyText(const QString& text) const {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void TranscriptModel::copyMessage(int item) const {
  if (!session_ || item < 0 || static_cast<std::size_t>(item) >= session_->items.size()) return;
  if (const auto* a = session_->items[static_cast<std::size_t>(item)].as<item::Assistant>()) copyText(qs(a->text));
}

QString TranscriptModel::planText(int item) const {
  if (!session_ || item < 0 || static_cast<std::size_t>(item) >= session_->items.size()) return {};
  const auto* tool = session_->items[static_cast<std::size_t>(item)].as<item::Tool>();
  return tool ? qs(plan_from_tool_input(tool->input).text) : QString();
}

void TranscriptModel::planAction(int item, const QString& action) {
  if (action == QLatin1String("plan-copy")) {
    copyText(planText(item));
  } else if (action == QLatin1String("plan-download") || action == QLatin1String("plan-save-workspace")) {
    savePlan(item, action == QLatin1String("plan-save-workspace"));
  }
}

void TranscriptModel::savePlan(int item, bool to_workspace) {
  if (!session_ || item < 0 || static_cast<std::size_t>(item) >= session_->items.size()) return;
  const auto* tool = session_->items[static_cast<std::size_t>(item)].as<item::Tool>();
  if (!tool) return;
  const PlanText plan = plan_from_tool_input(tool->input);
  const std::filesystem::path folder =
      to_workspace ? std::filesystem::path(session_->cwd) : plan_download_folder(process::Environment::current());
  auto work = [folder, name = plan_file_name(plan.title), text = plan.text] {
    return plan_saved_message(save_plan_to_file(folder, name, text));
  };
  auto done = [this](std::string message) {
    const bool ok = message.starts_with("Plan saved");
    emit notification(ok ? QStringLiteral("success") : QStringLiteral("error"), qs(message));
  };
  if (jobs::Jobs* jobs = jobs_ ? jobs_ : metal::jobs_of(qmlEngine(this))) {
    jobs->run(this, std::move(work), std::move(done));
  } else {
    done(work());  // no jobs (a scene without the app): the write is small and local
  }
}

int TranscriptModel::rowOfItem(int item) const {
  if (item < 0) return -1;
  auto it = std::lower_bound(shown_.begin(), shown_.end(), static_cast<std::size_t>(item));
  return it != shown_.end() && *it == static_cast<std::size_t>(item) ? static_cast<int>(it - shown_.begin()) : -1;
}

int TranscriptModel::reveal(int item) {
  if (!session_ || item < 0 || static_cast<std::size_t>(item) >= session_->items.size()) return -1;
  const auto i = static_cast<std::size_t>(item);
  if (rowOfItem(item) >= 0 && !rows_[i].empty() && rows_[i].kind != RowKind::Empty) return rowOfItem(item);
  if (const auto& span = index_.span(i)) {
    if (!turn_expanded(facts_.fold_turns, session_->unfolded_turns.count(span->turn_end) > 0))
      toggleTurn(static_cast<int>(span->turn_end));
  }
  if (i < rows_.size() && rows_[i].kind == RowKind::Empty && grouped_call(session_->items[i])) {
    const auto members = work_group_span(session_->items, i);
    if (members.size() > 1 && !expanded_groups_.count(members.front())) toggleGroup(static_cast<int>(members.front()));
  }
  return rowOfItem(item);
}

}  // namespace qc::transcript
