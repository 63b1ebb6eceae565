#pragma once
// The small value types of a live thread: its status, what creating it is given, and the
// user's answer to a permission prompt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/enum_table.h"
#include "core/permission_mode.h"
#include "core/provider.h"
#include "core/reasoning_choice.h"
#include "records/worktree.h"

namespace qc {

enum class SessionStatus : std::uint8_t { Starting, Idle, Working, Exited };

template <>
struct EnumTable<SessionStatus> {
  static constexpr EnumRow<SessionStatus> rows[] = {
      {SessionStatus::Starting, "starting", "Starting"},
      {SessionStatus::Idle, "idle", "Idle"},
      {SessionStatus::Working, "working", "Working"},
      {SessionStatus::Exited, "exited", "Exited"},
  };
};

enum class PermissionDecision : std::uint8_t { Allow, Always, Deny };

template <>
struct EnumTable<PermissionDecision> {
  static constexpr EnumRow<PermissionDecision> rows[] = {
      {PermissionDecision::Allow, "allow", "Allow"},
      {PermissionDecision::Always, "always", "Always allow"},
      {PermissionDecision::Deny, "deny", "Deny"},
  };
};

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
