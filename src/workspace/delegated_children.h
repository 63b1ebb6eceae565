#pragma once
// A delegated child thread as its parent's tool call shows it: its summary and its member entry.

#include <optional>
#include <string>

#include "records/subagent_progress.h"
#include "timeline/timeline_helpers.h"

namespace qc {

class Session;

// The first non-blank line (trimmed) of the newest assistant text that is not blank, cut to 200
// code points.
std::optional<std::string> child_summary(const Items& items);

// The child as a member of its parent's progress. `status_code` 0 and 1 read "running", 2
// "completed", 3 "failed", 4 and more "stopped"; without one the child counts as running.
SubagentMember describe_child(const Session& child, std::optional<int> status_code);

}  // namespace qc
