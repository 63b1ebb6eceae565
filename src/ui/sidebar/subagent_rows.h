#pragma once
// A thread's subagents as flat rows: one per member of a subagent or swarm call, or one for a
// call that reports no members, each with its state, times, activity and what stopping it stops.
// Rebuilt from the session on every call; nothing is cached.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/session_types.h"
#include "timeline/timeline_item.h"
#include "timeline/tool_summary.h"

namespace qc {
class Session;
}

namespace qc::sidebar {

enum class SubagentState : std::uint8_t { Running = 0, Completed = 1, Failed = 2, Stopped = 3 };

struct SubagentRow {
  const Session* session = nullptr;
  std::size_t item_index = 0;
  std::uint64_t key = 0;
  std::string label;
  std::optional<std::string> kind;  // none for an empty kind or "general-purpose"
  SubagentState state = SubagentState::Running;
  bool background = false;
  std::optional<std::uint64_t> tokens;
  std::uint64_t tool_uses = 0;
  std::optional<std::uint64_t> elapsed_ms;
  std::optional<ToolSummary> activity;
  std::optional<std::string> summary;
  std::optional<std::string> child_thread;
  std::optional<StopTarget> stop;
};

// The member part of one row; `call_running` is the tool call's own run state.
SubagentRow subagent_member_row(const SubagentMember& member, const item::Tool& tool, bool call_running,
                                std::uint64_t now_ms);
// `session_key` is the session's number in the workspace; it makes the rows' keys unique.
std::vector<SubagentRow> subagent_rows(const Session& session, std::uint64_t session_key, std::uint64_t now_ms);
// The same read from the given items only (the indices of the thread's tools that run subagents).
std::vector<SubagentRow> subagent_rows(const Session& session, std::uint64_t session_key, std::uint64_t now_ms,
                                       const std::vector<std::size_t>& tools);

// A thread's number in the rows' keys: 32 bits of a stable hash of its id.
std::uint64_t subagent_session_key(std::string_view thread_id);

// "0 tokens", "1.5k tokens", "2.3M tokens".
std::string format_token_count(std::uint64_t count);
// "59s", "1m 0s", "1h 1m".
std::string format_elapsed(std::uint64_t seconds);

// ---- what a row shows ----
// "Failed", "Stopped", "Waiting for you" (a running delegated child that waits on the user) or "".
std::string subagent_state_text(const SubagentRow& row, bool child_waits_on_user);
// Kind, "3 tools", "12.3k tokens", "background", joined with " · "; "" when none is present.
std::string subagent_meta_line(const SubagentRow& row);
// The status light: 0 running (pulsing), 2 failed, 3 completed or stopped.
int subagent_led_state(SubagentState state);
std::string_view subagent_stop_tooltip(const StopTarget& target);

}  // namespace qc::sidebar
