// The projects in display order, and the copies the environment strip reads.
#include <sys/stat.h>

#include "workspace/project_order.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_paths.h"

namespace qc {

std::vector<std::size_t> Workspace::sorted_project_indices() const {
  std::vector<ProjectSortKey> keys;
  keys.reserve(projects_.size());
  for (const Project& p : projects_) {
    ProjectSortKey key{p.name, p.added, {}};
    for (const Session* s : p.threads) key.threads.push_back({s->items.size(), s->last_message});
    keys.push_back(std::move(key));
  }
  return qc::sorted_project_indices(keys, services_.project_order ? services_.project_order() : ProjectOrder{});
}

WorkspaceProjects Workspace::project_entries() const {
  WorkspaceProjects out;
  out.machine_name = services_.machine_name ? services_.machine_name() : std::string();
  const auto scratch = services_.scratch_dir ? services_.scratch_dir() : std::nullopt;
  const auto exists = [](const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
  };
  for (std::size_t index : sorted_project_indices()) {
    const Project& p = projects_[index];
    ProjectEntry entry;
    entry.name = p.name;
    entry.path = p.path;
    entry.environment = p.environment;
    if (p.environment) entry.environment_label = environments_->environment_label(*p.environment);
    entry.is_scratch = scratch && same_path(p.path, scratch->string());
    entry.is_git = p.git.has_value();
    if (p.git) entry.branch = p.git->branch;
    std::vector<WorktreeCandidate> candidates;
    for (const Session* s : p.threads) {
      const ItemsSummary* on_disk = s->items_on_disk();
      candidates.push_back({s->items.size() + (on_disk ? on_disk->count : 0), s->worktree, s->updated});
    }
    entry.previous_worktree = previous_worktree(candidates, exists);
    out.entries.push_back(std::move(entry));
  }
  return out;
}

}  // namespace qc
