#include "ui/sidebar/legacy_project_menu.h"

namespace qc::sidebar {

std::vector<ProjectMenuEntry> legacy_project_menu(const std::vector<Project>& projects,
                                                  const std::vector<std::size_t>& group,
                                                  const std::function<std::string(const Project&)>& label) {
  struct Row {
    ProjectCommand command;
    const char* label;
    bool tinted;
    bool remote_disables;
  };
  static constexpr Row rows[] = {
      {ProjectCommand::Rename, "Rename", false, true},
      {ProjectCommand::Grouping, "Group into...", false, true},
      {ProjectCommand::CopyPath, "Copy Path", false, false},
      {ProjectCommand::Settings, "Project settings", false, false},
      {ProjectCommand::Remove, "Remove", true, true},
  };
  std::vector<ProjectMenuEntry> out;
  if (group.empty()) return out;
  for (const Row& r : rows) {
    ProjectMenuEntry e{r.command, r.label, r.tinted, {}};
    // Settings is one item for the whole group: its first project.
    const std::size_t n = r.command == ProjectCommand::Settings ? 1 : group.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Project& p = projects[group[i]];
      e.items.push_back({label(p), group[i], r.remote_disables && p.environment.has_value()});
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::string_view grouping_label(ProjectGrouping g) {
  switch (g) {
    case ProjectGrouping::Repository: return "Group by repository";
    case ProjectGrouping::RepositoryPath: return "Group by repository path";
    case ProjectGrouping::Separate: return "Keep separate";
  }
  return "";
}

std::string_view grouping_explanation(ProjectGrouping g) {
  switch (g) {
    case ProjectGrouping::Repository: return "Projects from the same repository share one sidebar row.";
    case ProjectGrouping::RepositoryPath:
      return "Projects group only when both the repository and repo-relative path match.";
    case ProjectGrouping::Separate: return "Every project path gets its own sidebar row.";
  }
  return "";
}

std::string grouping_trigger_text(std::optional<ProjectGrouping> choice, ProjectGrouping global) {
  if (choice) return std::string(grouping_label(*choice));
  return "Use global default (" + std::string(grouping_label(global)) + ")";
}

}  // namespace qc::sidebar
