#include "core/permission_mode.h"

namespace qc {

std::string_view picker_description(PermissionMode mode) {
  const auto* row = enum_row(mode);
  return row ? row->picker_description : std::string_view();
}

std::string_view settings_description(PermissionMode mode) {
  if (mode == PermissionMode::Plan) return "Plan first, without editing files or running commands.";
  return picker_description(mode);
}

}  // namespace qc
