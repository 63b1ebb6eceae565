#pragma once
// The members of jcode swarms on a thread's transcript: finding them, whether a swarm still runs,
// and reading the texts jcode gives about them.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "records/subagent_progress.h"
#include "timeline/timeline_helpers.h"

namespace qc {

// A "swarm" tool item that carries progress (the only kind that holds members).
bool is_timed_swarm_item(const TimelineItem& item);

// The first member with that id, searching the timed swarm items in item order.
SubagentMember* find_swarm_member(Items& items, std::string_view id);

// Some member is running, or some swarm call has not finished.
bool swarm_running(const Items& items);

// The status a session entry of jcode's "list_sessions" answer gives its member.
SubagentStatus swarm_entry_status(const json::Value& entry);

// The id after "Spawned new agent:" in a swarm call's output; none when it isn't one.
std::optional<std::string> parse_spawned_agent_id(std::string_view output);
// The text up to its first line feed, at most 200 characters; none for an empty text.
std::optional<std::string> first_line_label(std::string_view text);
inline std::string default_agent_label() { return "Agent"; }
// A role as a member kind: none for "agent" (the plain kind) and for no role.
std::optional<std::string> non_agent_kind(std::optional<std::string> role);

}  // namespace qc
