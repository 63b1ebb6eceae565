#pragma once
// A thread's access mode. The wire names are Claude Rido's own permission-mode values.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qc {

enum class PermissionMode : std::uint8_t { Default, AcceptEdits, Auto, Plan, BypassPermissions };

inline constexpr std::array<PermissionMode, 5> kAllPermissionModes{PermissionMode::Default, PermissionMode::AcceptEdits,
                                                                   PermissionMode::Auto, PermissionMode::Plan,
                                                                   PermissionMode::BypassPermissions};

std::string_view wire_name(PermissionMode mode);
std::string_view label(PermissionMode mode);
// Shown by the composer's pickers.
std::string_view picker_description(PermissionMode mode);
// Shown by the settings page's default-permissions row; differs from the picker's only for plan.
std::string_view settings_description(PermissionMode mode);
// Whole-text, case-sensitive match with the wire names.
std::optional<PermissionMode> parse_permission_mode(std::string_view text);

}  // namespace qc
