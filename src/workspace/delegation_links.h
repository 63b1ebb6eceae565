#pragma once
// The small steps that tie delegated child threads to the tool calls that asked for them: when a
// child is made, and again when the threads are read back after a restart.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "records/subagent_progress.h"
#include "timeline/timeline_helpers.h"

namespace qc {

// Whether the tool call's name is delegate_task, bare or behind either prefix.
bool is_delegate_task_call(std::string_view tool_name);

// The longest prefix made of ASCII letters, digits and "-" (possibly empty).
std::string take_thread_id(std::string_view text);

// The child's id in a delegate_task result: after the first "childThreadId", white space, double
// quotes, colons and backslashes are skipped; none without the marker or for an empty id.
std::optional<std::string> child_thread_id_in_result(std::string_view result);

// Whether the item is a delegate_task call (either prefix) still waiting for its child: it
// carries subagent progress with no member yet.
bool is_pending_delegate_call(const TimelineItem& item);

// Adds a new child task's member to the call that asked for it: the newest pending call whose
// "task" text matches the arguments' (or that has no "task" text when the arguments have none),
// else the newest pending call. Returns the item index, none when there was none.
std::optional<std::size_t> attach_delegate_member(Items& items, const json::Value& arguments, SubagentMember member);

// After a restart: puts `member` on tool item `index` (giving it progress when it had none),
// once per member id. False when the index is no tool item or the member was there already.
bool restore_subagent_member(Items& items, std::size_t index, SubagentMember member);

}  // namespace qc
