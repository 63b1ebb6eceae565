#pragma once
// The progress of the subagent or swarm that a tool call started.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/record_reader.h"
#include "records/record_time.h"

namespace qc {

enum class SubagentStatus { Running, Completed, Failed, Stopped };

// "running", "completed", "failed", "stopped".
std::string_view subagent_status_text(SubagentStatus status);

// "Agent", "swarm", "Task", "subagent", and the MCP server's delegate_task with or without its
// tool-name prefix (case-sensitive, whole name).
bool is_subagent_tool_name(std::string_view name);

// The latest tool call made inside the work: its name and input (null when only the name is
// known); written as a two-element array.
struct ToolPair : std::pair<std::string, json::Value> {
  using pair::pair;
  ToolPair() = default;
  friend bool operator==(const ToolPair& a, const ToolPair& b) { return a.first == b.first && a.second == b.second; }
};

struct SubagentMember {
  std::string id;                   // the member's session id; one member per id
  std::string label;                // "Agent" when no name is known
  std::optional<std::string> kind;  // its role; none when not given or "agent"
  std::string status;               // "running", "completed", "failed" or "stopped"
  std::uint64_t started = 0;
  std::optional<std::uint64_t> finished;
  std::optional<std::uint64_t> tokens;
  std::uint64_t tool_uses = 0;
  std::optional<ToolPair> tool;
  std::optional<std::string> summary;

  bool operator==(const SubagentMember&) const = default;

  // Sets the status text; running clears `finished`, any other status stamps it once.
  void set_status(SubagentStatus status, std::uint64_t now = now_millis());
  // The same by number: 0 running, 1 completed, 2 failed, 3 stopped (others count as running).
  void set_status(int code, std::uint64_t now = now_millis());

  void serialize(std::string& out) const;
  QC_RECORD_READERS(SubagentMember)
};

struct SubagentProgress {
  std::uint64_t started = 0;
  std::optional<std::uint64_t> finished;
  std::optional<std::uint64_t> tokens;
  std::optional<ToolPair> tool;
  std::optional<std::string> summary;
  std::vector<SubagentMember> members;  // in the order they were first seen

  bool operator==(const SubagentProgress&) const = default;

  // Stamps `finished` with the time unless it is already set.
  void mark_finished(std::uint64_t now = now_millis());

  void serialize(std::string& out) const;
  QC_RECORD_READERS(SubagentProgress)
};

namespace records {
extern const Shape subagent_member_shape;
extern const Shape subagent_progress_shape;
}  // namespace records

records::Status take(json::Value& v, ToolPair& out);
records::Status take(json::Value& v, SubagentMember& out);
records::Status take(json::Value& v, SubagentProgress& out);

}  // namespace qc
