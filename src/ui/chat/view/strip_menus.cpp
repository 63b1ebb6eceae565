#include "ui/chat/view/strip_menus.h"

namespace qc::chat {

std::vector<EnvironmentRow> environment_rows(const WorkspaceProjects& projects, const std::string& local_label,
                                             const std::optional<std::string>& session_host,
                                             const std::optional<std::string>& project_name) {
  std::vector<EnvironmentRow> rows;
  rows.push_back({std::nullopt, local_label.empty() ? "This device" : local_label, std::nullopt, false});
  for (const auto& e : projects.entries) {
    if (!e.environment || !e.environment_label) continue;
    bool seen = false;
    for (const auto& r : rows) seen = seen || r.host == e.environment;
    if (!seen) rows.push_back({e.environment, *e.environment_label, std::nullopt, false});
  }
  for (auto& row : rows) {
    const ProjectEntry* first = nullptr;
    const ProjectEntry* named = nullptr;
    for (const auto& e : projects.entries) {
      if (e.environment != row.host || e.is_scratch) continue;
      if (!first) first = &e;
      if (!named && project_name && e.name == *project_name) named = &e;
    }
    if (const ProjectEntry* target = named ? named : first) row.target = target->path;
    row.selected = row.host == session_host;
  }
  return rows;
}

std::optional<Worktree> previous_worktree_candidate(const ProjectEntry* project,
                                                    const std::optional<Worktree>& current) {
  if (!project || !project->previous_worktree) return std::nullopt;
  if (current && *current == *project->previous_worktree) return std::nullopt;
  return project->previous_worktree;
}

}  // namespace qc::chat
