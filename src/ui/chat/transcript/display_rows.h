#pragma once
// What one transcript entry shows, worked out from its item and the facts around it: the turn
// header above the first item of a finished turn, the item's row (or none, when a folded turn
// or a collapsed work group hides it) and the working row under the last user message.
//
// A row depends on its own item and on a few neighbours (its turn, its work group, the last
// user item); `TimelineRanges` tells which items a change can reach, so a batch recomputes only
// those.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/heap_optional.h"
#include "timeline/timeline_helpers.h"
#include "ui/chat/transcript/timeline_rules.h"
#include "ui/chat/transcript/work_groups.h"

namespace qc::transcript {

enum class RowKind : std::uint8_t {
  Empty,
  User,
  DelegatedResult,  // a delegated task's result sent in the user's name: a collapsed row
  Assistant,
  ToolEntry,
  WorkGroup,  // the header of a group (and, expanded, its first call's entry)
  QuestionRecord,
  Plan,
  Notice,
  ErrorNotice,
  ExtensionQuestion,
  TaskEvent,
  TurnChanges,
};
std::string_view row_kind_name(RowKind kind);

struct TurnHeader {
  std::size_t turn_end = 0;
  std::string text;  // "Worked for 2s"
  bool foldable = false;
  bool expanded = false;
  std::optional<std::string> cost;  // "$0.0123"
  std::uint64_t ended_at = 0;
  friend bool operator==(const TurnHeader&, const TurnHeader&) = default;
};

struct DisplayRow {
  RowKind kind = RowKind::Empty;
  // The header and the group are on the heap: a row is kept for every item, and most have neither.
  HeapOptional<TurnHeader> header;
  bool working_row = false;
  std::optional<std::uint64_t> answer_at;  // an assistant row that is its turn's answer
  bool running = false;                    // an assistant row of the turn still running
  // Work groups: the first member's index keys the expanded state.
  std::size_t group_first = 0;
  bool group_expanded = false;
  bool group_entry = false;  // a group header that also shows its first call's entry
  bool group_last = false;   // the last member of an expanded group
  HeapOptional<WorkGroupHeader> group;
  bool expanded_message = false;  // a long user message or a delegated result the user opened
  int spacing = 0;                // space below the row

  bool empty() const { return kind == RowKind::Empty && !header && !working_row; }
  friend bool operator==(const DisplayRow&, const DisplayRow&) = default;
};

// Everything a row reads besides its items, gathered once per batch.
struct TimelineFacts {
  bool fold_turns = true;
  bool show_costs = false;
  bool working = false;
  bool preparing = false;
  bool awaiting_user = false;
  std::string folder;
  const std::set<std::size_t>* toggled_turns = nullptr;
  const std::set<std::size_t>* turn_changes = nullptr;  // turn-end indices with file changes
  const std::set<std::size_t>* expanded_groups = nullptr;
  const std::set<std::size_t>* expanded_messages = nullptr;
};

// Computes the rows of [first, last) into `rows` (sized to the items).
void compute_rows(const Items& items, const TimelineIndex& index, const TimelineFacts& facts, std::size_t first,
                  std::size_t last, std::vector<DisplayRow>& rows);

// Long user messages: more than 600 characters or 9 lines or more.
bool user_text_long(std::string_view text);
// The first 8 lines, at most 600 characters, and "…".
std::string folded_user_text(std::string_view text);
// The collapsed line of a delegated task's result.
inline constexpr std::string_view kDelegatedResultLabel = "Delegated task result, sent to the agent in your name";

// Where the boundaries (user and turn-end items) stand, kept up to date as items are appended,
// so the turn around an item is found without walking the list.
class TimelineRanges {
 public:
  void rebuild(const Items& items);
  void append(const Items& items, std::size_t first_added);

  // The items a change of item `i` can reach through its turn: from the boundary before it
  // (inclusive, so the working row of a user item is included) to the boundary after it (inclusive).
  std::pair<std::size_t, std::size_t> turn_range(const Items& items, std::size_t i) const;
  // The run of grouped tool calls around `i` ([i, i+1) when `i` is not a grouped call).
  static std::pair<std::size_t, std::size_t> run_range(const Items& items, std::size_t i);

 private:
  std::vector<std::size_t> boundaries_;
};

// Whether a tool call takes part in a work group run (a hidden "TodoWrite" does too).
bool grouped_call(const TimelineItem& item);

}  // namespace qc::transcript
