#pragma once
// What the chat view's environment strip knows of each project, copied out of the workspace so
// the strip never reaches back into it, and the project's previous worktree.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/worktree.h"

namespace qc {

struct ProjectEntry {
  std::string name;
  std::string path;
  std::optional<std::string> environment;
  std::optional<std::string> environment_label;  // present exactly when environment is
  bool is_scratch = false;
  bool is_git = false;
  std::optional<std::string> branch;
  std::optional<Worktree> previous_worktree;
  bool operator==(const ProjectEntry&) const = default;
};

struct WorkspaceProjects {
  std::vector<ProjectEntry> entries;  // in display order
  std::string machine_name;
  // The entry of a thread's project: the same path (part by part) and environment.
  const ProjectEntry* find(const std::string& path, const std::optional<std::string>& environment) const;
};

// One thread as the choice of the previous worktree sees it.
struct WorktreeCandidate {
  std::size_t item_count = 0;
  std::optional<Worktree> worktree;
  std::uint64_t updated = 0;
};
// The worktree of the latest thread with items whose worktree folder still exists; among equal
// times the later thread in the list.
std::optional<Worktree> previous_worktree(const std::vector<WorktreeCandidate>& threads,
                                          const std::function<bool(const std::filesystem::path&)>& folder_exists);

}  // namespace qc
