#pragma once
// The small value types of a live thread: what creating it is given and what the subagents
// panel asks it to stop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/permission_mode.h"
#include "core/provider.h"
#include "core/reasoning_choice.h"
#include "records/worktree.h"
#include "timeline/session_status.h"

namespace qc {

// What the subagents panel asks a session to stop.
struct StopTarget {
  enum class Kind : std::uint8_t { Task, Thread, SwarmAgent, Turn };
  Kind kind = Kind::Turn;
  std::string id;  // the task id, the delegated thread's id or the swarm agent's jcode session id

  static StopTarget task(std::string id) { return {Kind::Task, std::move(id)}; }
  static StopTarget thread(std::string id) { return {Kind::Thread, std::move(id)}; }
  static StopTarget swarm_agent(std::string id) { return {Kind::SwarmAgent, std::move(id)}; }
  static StopTarget turn() { return {Kind::Turn, {}}; }
};

struct ThreadSetup {
  std::string instance;
  std::string project;
  std::optional<std::string> model;
  std::optional<WorktreePlan> worktree_plan;
  bool fast_mode = false;
  Provider provider = Provider::Claude;
  PermissionMode permission_mode = PermissionMode::Default;
  ReasoningChoice reasoning;
};

}  // namespace qc
