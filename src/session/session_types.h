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
