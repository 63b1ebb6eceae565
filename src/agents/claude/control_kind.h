#pragma once
// The kinds of control request the workbench sends to Claude Rido, with the labels
// shown when Claude Rido refuses one ("Failed to {label}: {error}").

#include <cstdint>
#include <string>
#include <string_view>

namespace qc::claude {

enum class ControlKind : std::uint8_t {
  Initialize = 0,
  SetModel = 1,
  SetPermissionMode = 2,
  ApplyFlagSettings = 3,
  Interrupt = 4,
  BackgroundTasks = 5,
  StopTask = 6,
};

std::string_view label(ControlKind kind);

// "Failed to {label}: {error}".
std::string control_failure_text(ControlKind kind, std::string_view error);

}  // namespace qc::claude
