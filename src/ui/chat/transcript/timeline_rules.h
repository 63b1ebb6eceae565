#pragma once
// Which timeline items a transcript entry shows, the fold state of finished turns, and the
// texts of the turn header and the working row. The spans behind them are worked out once per
// batch of item changes (TimelineIndex), not per row and frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "timeline/timeline_helpers.h"

namespace qc::transcript {

// "1ms" … "999ms", "1.5s", "2s", "10s", "59s", "1m 30s", "1h 1s".
std::string format_duration(std::uint64_t ms);

// "Working for 5s", "Working for 2m 3s", "Working for 1h 4m"; "Working..." without a start.
std::string working_row_text(std::optional<std::uint64_t> elapsed_seconds);

// With folding on a finished turn starts folded and a toggle opens it; with folding off it
// starts open and a toggle closes it.
inline bool turn_expanded(bool fold_turns, bool toggled) { return fold_turns == toggled; }

// A user message or a turn's end: where a turn's span stops.
inline bool is_turn_boundary(const TimelineItem& item) { return item.is<item::User>() || item.is<item::TurnEnd>(); }

// The text a user message carries when it hands a delegated task's result to the agent.
inline constexpr std::string_view kDelegatedResultPrefix = "[Quorline Rido] Delegated task";
bool is_delegated_result(const TimelineItem& item);

// Where each item stands: in which finished turn (by its span) and which is the last user item.
class TimelineIndex {
 public:
  void rebuild(const Items& items);
  // After items were appended or changed from `first` on; the turns before it are kept.
  void update(const Items& items, std::size_t first);

  const std::optional<TurnSpan>& span(std::size_t index) const;
  std::optional<std::size_t> last_user() const { return last_user_; }
  std::size_t size() const { return spans_.size(); }

 private:
  std::vector<std::optional<TurnSpan>> spans_;
  std::optional<std::size_t> last_user_;
};

// Whether item `index` shows: by its kind, whether its turn is folded, and (for a turn end)
// whether the turn changed files. A delegated task's result shows, collapsed, as such.
bool item_shown(const Items& items, std::size_t index, const std::optional<TurnSpan>& span, bool expanded,
                bool has_turn_changes);

}  // namespace qc::transcript
