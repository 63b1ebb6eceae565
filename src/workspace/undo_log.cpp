#include "workspace/undo_log.h"

namespace qc {

std::string_view undo_verb(UndoKind kind) {
  switch (kind) {
    case UndoKind::Settled: return "Settled";
    case UndoKind::Snoozed: return "Snoozed";
    case UndoKind::Unpinned: return "Unpinned";
    case UndoKind::Archived: return "Archived";
    case UndoKind::Discarded: return "Discarded";
  }
  return "";
}

std::string_view undo_noun(UndoKind kind) { return kind == UndoKind::Discarded ? "draft" : "thread"; }

void UndoLog::push(UndoEntry entry, Clock::time_point now) {
  entry.agent_released = false;
  entries_.push_back(std::move(entry));
  records_.push_back(now);
  ++generation_;
  window_end_ = now + kWindow;
}

std::vector<UndoEntry> UndoLog::take_batch() {
  if (entries_.empty()) return {};
  const UndoKind kind = entries_.back().kind;
  std::size_t start = entries_.size();
  while (start > 0 && entries_[start - 1].kind == kind) --start;
  std::vector<UndoEntry> batch(std::make_move_iterator(entries_.begin() + std::ptrdiff_t(start)),
                               std::make_move_iterator(entries_.end()));
  entries_.resize(start);
  records_.resize(start);
  return batch;
}

UndoLog::Expiry UndoLog::expire(Clock::time_point now) {
  Expiry out;
  const bool closing = window_end_ && now >= *window_end_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    UndoEntry& e = entries_[i];
    if (!e.payload || e.agent_released) continue;
    if (closing || now >= records_[i] + kWindow) {
      e.agent_released = true;
      out.release.push_back(e);
    }
  }
  if (closing) {
    out.cleared = !entries_.empty();
    entries_.clear();
    records_.clear();
    window_end_.reset();
  }
  return out;
}

std::optional<UndoLog::Clock::time_point> UndoLog::next_deadline() const {
  if (entries_.empty() || !window_end_) return std::nullopt;
  Clock::time_point next = *window_end_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].payload && !entries_[i].agent_released && records_[i] + kWindow < next)
      next = records_[i] + kWindow;
  }
  return next;
}

std::optional<std::string> UndoLog::label() const {
  if (entries_.empty()) return std::nullopt;
  const UndoKind kind = entries_.back().kind;
  std::size_t count = 0;
  for (auto it = entries_.rbegin(); it != entries_.rend() && it->kind == kind; ++it) ++count;
  return std::string(undo_verb(kind)) + " " + std::to_string(count) + " " + std::string(undo_noun(kind)) +
         (count == 1 ? "" : "s");
}

}  // namespace qc
