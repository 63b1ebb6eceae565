#pragma once
// The access popover's rows and the reasoning list's rows, and the tooltip of a model's
// visibility switch in the provider settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/model_entry.h"
#include "core/permission_mode.h"
#include "core/provider.h"
#include "core/reasoning_choice.h"
#include "store/settings_lists.h"

namespace qc::pickers {

struct AccessRow {
  PermissionMode mode = PermissionMode::Default;
  std::string id;  // "access-" and the wire name
  std::string icon;
  std::string label;
  std::string description;
  bool clickable = true;
  bool disabled = false;  // drawn disabled (auto mode the model lacks)
  bool selected = false;
  friend bool operator==(const AccessRow&, const AccessRow&) = default;
};

// Claude offers four modes (plan has its own switch); Pi and jcode only full access, as a row that
// informs and does nothing.
std::vector<AccessRow> access_rows(Provider kind, const std::optional<catalog::ModelEntry>& current_model,
                                   PermissionMode current_mode);

struct ReasoningRow {
  ReasoningChoice choice;
  std::string label;
  std::string description;
  bool is_default = false;  // the "Default" tag
  bool selected = false;
  friend bool operator==(const ReasoningRow&, const ReasoningRow&) = default;
};

ReasoningRow reasoning_option_row(const ReasoningChoice& current, const ReasoningChoice& choice, std::string label,
                                  std::string description, bool is_default);

// "Custom models are always shown in the picker", "Hidden from picker" or "Shown in picker".
std::string model_visibility_tooltip(const ProviderInstance& instance, std::string_view model_id, bool hidden);

}  // namespace qc::pickers
