#pragma once
// The project menu of a grouped list's header and its two dialogs' texts: the five commands with
// one item or a submenu of the group's projects, remote projects disabled where a command needs
// the folder here, and the grouping choices with their labels and explanations.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_enums.h"
#include "workspace/workspace.h"

namespace qc::sidebar {

enum class ProjectCommand : int { Rename = 0, Grouping = 1, CopyPath = 2, Settings = 3, Remove = 4 };

struct ProjectMenuItem {
  std::string label;
  std::size_t project = 0;
  bool disabled = false;
};
struct ProjectMenuEntry {
  ProjectCommand command;
  std::string label;
  bool tinted = false;                 // drawn in the danger colour with the trash icon
  std::vector<ProjectMenuItem> items;  // one: a plain item; more: a submenu
};

// `label` names a project in the submenus (the workspace's `project_label`).
std::vector<ProjectMenuEntry> legacy_project_menu(const std::vector<Project>& projects,
                                                  const std::vector<std::size_t>& group,
                                                  const std::function<std::string(const Project&)>& label);

// The grouping dialog's choices: none (the global rule), then the three values.
std::string_view grouping_label(ProjectGrouping g);
std::string_view grouping_explanation(ProjectGrouping g);
// The dropdown's text: the choice's label, or "Use global default (…)" without one.
std::string grouping_trigger_text(std::optional<ProjectGrouping> choice, ProjectGrouping global);

}  // namespace qc::sidebar
