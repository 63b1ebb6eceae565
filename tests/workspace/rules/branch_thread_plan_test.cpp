#include "workspace/branch_thread_plan.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

TEST(BranchThreadPlan, FirstProjectListingTheThread) {
  const Worktree wt{"/w/feat", "feat", "/w/repo"};
  const std::vector<ProjectThreads> projects = {{{1, 2}, false}, {{3, 5}, true}, {{5}, false}};
  // A local project shares the source's worktree and branch.
  EXPECT_EQ(plan_new_thread_on_branch(projects, 2, wt, "feat"), (BranchThreadPlan{0, false, wt, "feat"}));
  // Without a worktree: a plain thread in the same project.
  EXPECT_EQ(plan_new_thread_on_branch(projects, 1, std::nullopt, "main"), (BranchThreadPlan{0, false, {}, {}}));
  // Several projects list it: the first in workspace order, remote: no worktree carried over.
  EXPECT_EQ(plan_new_thread_on_branch(projects, 5, wt, "feat"), (BranchThreadPlan{1, true, {}, {}}));
  EXPECT_EQ(plan_new_thread_on_branch(projects, 9, wt, "feat"), std::nullopt);
}

}  // namespace
}  // namespace qc
