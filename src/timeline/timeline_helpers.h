#pragma once
// Pure operations on a transcript: the span of a finished turn, lookups of tool calls, closing
// the tools that never finished, the first user text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/timeline_item.h"

namespace qc {

using Items = std::vector<TimelineItem>;

struct TurnSpan {
  std::optional<std::size_t> final_answer;
  std::optional<double> cost;
  std::uint64_t at = 0;
  std::uint64_t duration_ms = 0;
  std::size_t start = 0;
  std::size_t turn_end = 0;
  bool work = false;
};

// The notice a stopped turn ends with; a folded turn keeps it in sight, as it does its errors,
// so a turn the user stopped never reads as one that finished.
inline constexpr std::string_view kInterruptedNotice = "Interrupted.";
// Whether a notice stays in sight in a folded turn: an error or the mark of a stopped turn.
bool notice_outlives_fold(const item::Notice& notice);

// The finished turn that holds item `index`; none for a user item or an item of a turn that has
// not ended.
std::optional<TurnSpan> turn_span(const Items& items, std::size_t index);

// The first user item with a non-blank text or attachments: its text, else its attachment names
// joined with ", ".
std::optional<std::string> first_user_message_text(const Items& items);

// The newest tool item with that id; for an empty id the newest running tool.
std::optional<std::size_t> find_tool_item(const Items& items, std::string_view id);
// The same, but an empty id finds nothing.
std::optional<std::size_t> find_tool_item_by_id(const Items& items, std::string_view id);
// The first tool item with questions whose permission is pending.
std::optional<std::size_t> first_pending_question_call(const Items& items);

// Every running tool ends in error, with `text` as its result when it has none; an unfinished
// subagent progress is marked finished. Returns the indices changed.
std::vector<std::size_t> close_running_tools(Items& items, std::string_view text);
// Every open Pi question gets the answer "No answer". Returns the indices changed.
std::vector<std::size_t> answer_open_questions(Items& items);
// Pending permission requests with that id become cancelled. Returns the indices changed.
std::vector<std::size_t> cancel_permission_request(Items& items, std::string_view request_id);

// A path from a tool's input as shown: relative to `base` when it lies below it (compared by
// whole components), else unchanged.
std::string display_relative_path(std::string path, std::string_view base);

}  // namespace qc
