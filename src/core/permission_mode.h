#pragma once
// A thread's access mode. The wire names are Claude Rido's own permission-mode values.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/enum_table.h"

namespace qc {

enum class PermissionMode : std::uint8_t { Default, AcceptEdits, Auto, Plan, BypassPermissions };

struct PermissionModeRow {
  PermissionMode value;
  std::string_view wire;
  std::string_view label;
  std::string_view picker_description;  // shown by the composer's pickers
};

template <>
struct EnumTable<PermissionMode> {
  static constexpr PermissionModeRow rows[] = {
      {PermissionMode::Default, "default", "Supervised", "Ask before commands and file changes."},
      {PermissionMode::AcceptEdits, "acceptEdits", "Auto-accept edits",
       "Auto-approve edits, ask before other actions."},
      {PermissionMode::Auto, "auto", "Auto", "Supported providers approve routine actions; others still ask."},
      {PermissionMode::Plan, "plan", "Plan", "Read-only: Claude plans before it changes anything."},
      {PermissionMode::BypassPermissions, "bypassPermissions", "Full access",
       "Allow commands and edits without prompts."},
  };
};

inline constexpr auto kAllPermissionModes = enum_values<PermissionMode>();

// Shown by the composer's pickers.
std::string_view picker_description(PermissionMode mode);
// Shown by the settings page's default-permissions row; differs from the picker's only for plan.
std::string_view settings_description(PermissionMode mode);
// Whole-text, case-sensitive match with the wire names.
constexpr std::optional<PermissionMode> parse_permission_mode(std::string_view text) {
  return enum_from_text<PermissionMode>(text);
}

}  // namespace qc
