#include "ui/pickers/access_popover.h"

#include <algorithm>

namespace qc::pickers {

namespace {

std::string access_icon(PermissionMode mode) {
  switch (mode) {
    case PermissionMode::Default: return "icons/lock.svg";
    case PermissionMode::AcceptEdits: return "icons/pen-line.svg";
    case PermissionMode::Auto: return "icons/sparkles.svg";
    case PermissionMode::Plan: return "icons/pencil-ruler.svg";
    case PermissionMode::BypassPermissions: return "icons/lock-open.svg";
  }
  return {};
}

AccessRow row_of(PermissionMode mode, PermissionMode current) {
  AccessRow row;
  row.mode = mode;
  row.id = "access-" + std::string(wire_name(mode));
  row.icon = access_icon(mode);
  row.label = std::string(label(mode));
  row.description = std::string(picker_description(mode));
  row.selected = mode == current;
  return row;
}

}  // namespace

std::vector<AccessRow> access_rows(Provider kind, const std::optional<catalog::ModelEntry>& current_model,
                                   PermissionMode current_mode) {
  std::vector<AccessRow> rows;
  if (kind != Provider::Claude) {
    AccessRow row = row_of(PermissionMode::BypassPermissions, current_mode);
    row.description = std::string(label(kind)) + " runs its tools without asking; it has no approval prompts.";
    row.clickable = false;
    rows.push_back(std::move(row));
    return rows;
  }
  for (PermissionMode mode : {PermissionMode::Default, PermissionMode::AcceptEdits, PermissionMode::Auto,
                              PermissionMode::BypassPermissions}) {
    AccessRow row = row_of(mode, current_mode);
    if (mode == PermissionMode::Auto && current_model && !current_model->auto_mode) {
      row.description = "Not available for this model.";
      row.clickable = false;
      row.disabled = true;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

ReasoningRow reasoning_option_row(const ReasoningChoice& current, const ReasoningChoice& choice, std::string label,
                                  std::string description, bool is_default) {
  return ReasoningRow{choice, std::move(label), std::move(description), is_default, current == choice};
}

std::string model_visibility_tooltip(const ProviderInstance& instance, std::string_view model_id, bool hidden) {
  const bool custom = std::any_of(instance.custom_models.begin(), instance.custom_models.end(),
                                  [&](const CustomModel& m) { return m.slug == model_id; });
  if (custom) return "Custom models are always shown in the picker";
  return hidden ? "Hidden from picker" : "Shown in picker";
}

}  // namespace qc::pickers
