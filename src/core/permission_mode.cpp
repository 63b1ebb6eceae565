#include "core/permission_mode.h"

namespace qc {

std::string_view wire_name(PermissionMode mode) {
  switch (mode) {
    case PermissionMode::Default: return "default";
    case PermissionMode::AcceptEdits: return "acceptEdits";
    case PermissionMode::Auto: return "auto";
    case PermissionMode::Plan: return "plan";
    case PermissionMode::BypassPermissions: return "bypassPermissions";
  }
  return "default";
}

std::string_view label(PermissionMode mode) {
  switch (mode) {
    case PermissionMode::Default: return "Supervised";
    case PermissionMode::AcceptEdits: return "Auto-accept edits";
    case PermissionMode::Auto: return "Auto";
    case PermissionMode::Plan: return "Plan";
    case PermissionMode::BypassPermissions: return "Full access";
  }
  return "Supervised";
}

std::string_view picker_description(PermissionMode mode) {
  switch (mode) {
    case PermissionMode::Default: return "Ask before commands and file changes.";
    case PermissionMode::AcceptEdits: return "Auto-approve edits, ask before other actions.";
    case PermissionMode::Auto: return "Supported providers approve routine actions; others still ask.";
    case PermissionMode::Plan: return "Read-only: Claude plans before it changes anything.";
    case PermissionMode::BypassPermissions: return "Allow commands and edits without prompts.";
  }
  return "";
}

std::string_view settings_description(PermissionMode mode) {
  if (mode == PermissionMode::Plan) return "Plan first, without editing files or running commands.";
  return picker_description(mode);
}

std::optional<PermissionMode> parse_permission_mode(std::string_view text) {
  for (PermissionMode m : kAllPermissionModes)
    if (wire_name(m) == text) return m;
  return std::nullopt;
}

}  // namespace qc
