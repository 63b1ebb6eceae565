#pragma once
// Delegated child threads found again at start-up: which tool items of a parent name a child,
// and how a child is described to its parent.

#include <optional>
#include <string>
#include <string_view>

#include "records/subagent_progress.h"
#include "session/timeline_helpers.h"

namespace qc {

class Session;

// "delegate_task", also under the prefix of the program's own MCP server.
bool is_delegate_task_tool(std::string_view name);

// The `childThreadId` text of a delegate_task result; none when the result is no JSON object
// or holds no such text.
std::optional<std::string> delegated_child_id(const std::string& result);

// The first non-blank line (trimmed) of the newest assistant text that is not blank, cut to 200
// code points.
std::optional<std::string> child_summary(const Items& items);

// The child as a member of its parent's progress. `status_code` 0 and 1 read "running", 2
// "completed", 3 "failed", 4 and more "stopped"; without one the child counts as running.
SubagentMember describe_child(const Session& child, std::optional<int> status_code);

}  // namespace qc
