#pragma once
// Where "New thread on <branch>" starts its thread: the first project listing the source thread,
// sharing the source's worktree and branch when the project is on this machine.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/worktree.h"

namespace qc {

struct ProjectThreads {
  std::vector<std::uint64_t> threads;  // the workspace's keys, in the project's order
  bool remote = false;                 // a project of a linked machine
};

struct BranchThreadPlan {
  std::size_t project = 0;
  bool remote = false;
  // Given to the new thread (Session::set_worktree) so it works in the same folder; never for a
  // remote project, and none when the source has no worktree.
  std::optional<Worktree> worktree;
  std::optional<std::string> branch;
  bool operator==(const BranchThreadPlan&) const = default;
};

// None when no project lists the source thread any more.
std::optional<BranchThreadPlan> plan_new_thread_on_branch(const std::vector<ProjectThreads>& projects,
                                                          std::uint64_t source,
                                                          const std::optional<Worktree>& source_worktree,
                                                          const std::optional<std::string>& source_branch);

}  // namespace qc
