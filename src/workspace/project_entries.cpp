#include "workspace/project_entries.h"

#include "workspace/workspace_paths.h"

namespace qc {

const ProjectEntry* WorkspaceProjects::find(const std::string& path,
                                            const std::optional<std::string>& environment) const {
  for (const auto& entry : entries)
    if (entry.environment == environment && same_path(entry.path, path)) return &entry;
  return nullptr;
}

std::optional<Worktree> previous_worktree(const std::vector<WorktreeCandidate>& threads,
                                          const std::function<bool(const std::filesystem::path&)>& folder_exists) {
  const WorktreeCandidate* best = nullptr;
  for (const auto& t : threads) {
    if (t.item_count == 0 || !t.worktree || !folder_exists(t.worktree->root)) continue;
    if (!best || t.updated >= best->updated) best = &t;
  }
  if (!best) return std::nullopt;
  return best->worktree;
}

}  // namespace qc
