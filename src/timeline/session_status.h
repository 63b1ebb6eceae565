#pragma once
// Where a live thread stands with its agent, and the user's answer to a permission prompt: the
// values its agent's protocol reads and sets beside the transcript.

#include <cstdint>

#include "core/enum_table.h"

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

}  // namespace qc
