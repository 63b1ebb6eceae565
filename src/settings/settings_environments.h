#pragma once
// What the settings engine needs of the environments it writes to; the workspace's environments
// (`WorkspaceEnvironments`) provide it.

#include <optional>
#include <string>
#include <vector>

#include "settings/settings_scope.h"
#include "store/settings_patch.h"

namespace qc::settings {

class SettingsEnvironments {
 public:
  virtual ~SettingsEnvironments() = default;
  // This machine first, then the linked environments, fresh on each call.
  virtual std::vector<EnvironmentEntry> environment_entries() const = 0;
  // Applies one patch to one environment: none is this machine (through the settings service),
  // an id a linked environment (an update_settings message, and its offered copy). An empty
  // patch does nothing.
  virtual void update_environment_settings(const std::optional<std::string>& environment,
                                           const SettingsPatch& patch) = 0;
};

}  // namespace qc::settings
