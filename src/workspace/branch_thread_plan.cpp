#include "workspace/branch_thread_plan.h"

#include <algorithm>

namespace qc {

std::optional<BranchThreadPlan> plan_new_thread_on_branch(const std::vector<ProjectThreads>& projects,
                                                          std::uint64_t source,
                                                          const std::optional<Worktree>& source_worktree,
                                                          const std::optional<std::string>& source_branch) {
  for (std::size_t i = 0; i < projects.size(); ++i) {
    const auto& list = projects[i].threads;
    if (std::find(list.begin(), list.end(), source) == list.end()) continue;
    BranchThreadPlan plan;
    plan.project = i;
    plan.remote = projects[i].remote;
    if (!plan.remote && source_worktree) {
      plan.worktree = source_worktree;
      plan.branch = source_branch;
    }
    return plan;
  }
  return std::nullopt;
}

}  // namespace qc
