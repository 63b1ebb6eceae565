#pragma once
// The strip's popover lists: the machines a new thread can run on (each with the project it
// would move to) and the previous worktree a thread can reuse.
#include <optional>
#include <string>
#include <vector>

#include "records/worktree.h"
#include "workspace/project_entries.h"

namespace qc::chat {

struct EnvironmentRow {
  std::optional<std::string> host;  // none: this device
  std::string label;
  std::optional<std::string> target;  // the project's path; none: the row is disabled
  bool selected = false;
};

// This device first, then one row per linked machine in entry order (labelled by its first
// project). A machine's target is its project of the same display name, else its first
// project other than the scratch folder.
std::vector<EnvironmentRow> environment_rows(const WorkspaceProjects& projects, const std::string& local_label,
                                             const std::optional<std::string>& session_host,
                                             const std::optional<std::string>& project_name);

// The project's previous worktree, unless the thread already works in that very worktree.
std::optional<Worktree> previous_worktree_candidate(const ProjectEntry* project,
                                                    const std::optional<Worktree>& current);

}  // namespace qc::chat
