#include "ui/sidebar/sidebar_state.h"

#include <algorithm>

#include "workspace/workspace.h"

namespace qc::sidebar {

void SidebarState::restore(const AppState& state, const Workspace& workspace) {
  working_expanded = state.working_expanded;
  snoozed_expanded = state.snoozed_expanded;
  settled_expanded = state.settled_expanded;
  collapsed_projects.clear();
  for (const auto& path : state.collapsed_projects) collapsed_projects.insert(path.string());
  project_scope.reset();
  if (state.project_scope)
    if (const auto index = workspace.find_project(state.project_scope->string()))
      project_scope = std::make_pair(workspace.projects()[*index].path, std::nullopt);
}

void SidebarState::write(AppState& state) const {
  state.project_scope.reset();
  if (project_scope && !project_scope->second) state.project_scope = project_scope->first;
  state.collapsed_projects.clear();
  for (const auto& path : collapsed_projects) state.collapsed_projects.emplace_back(path);  // a set: sorted
  state.working_expanded = working_expanded;
  state.snoozed_expanded = snoozed_expanded;
  state.settled_expanded = settled_expanded;
}

bool SidebarState::drop_gone_scope(const Workspace& workspace) {
  if (!project_scope) return false;
  const auto& projects = workspace.projects();
  const bool listed = std::any_of(projects.begin(), projects.end(), [&](const Project& p) {
    return p.path == project_scope->first && p.environment == project_scope->second;
  });
  if (listed) return false;
  project_scope.reset();
  return true;
}

}  // namespace qc::sidebar
