#include "workspace/notices.h"

#include <gtest/gtest.h>

#include "workspace/branch_thread_plan.h"

namespace qc {
namespace {

TEST(TerminalReference, LinePartsAndNewlines) {
  EXPECT_EQ(terminal_chat_reference("Terminal 1", "ls -la", 12, 12), "Terminal 1 line 12:\n```\nls -la\n```\n");
  EXPECT_EQ(terminal_chat_reference("Terminal 2", "a\r\nb\r\n\n", 3, 7), "Terminal 2 lines 3-7:\n```\na\nb\n```\n");
  EXPECT_EQ(terminal_chat_reference("Terminal 1", "\n\nx", 1, 3), "Terminal 1 lines 1-3:\n```\nx\n```\n");
  EXPECT_EQ(terminal_chat_reference("Terminal 1", "\r\n\n", 1, 2), std::nullopt);
  EXPECT_EQ(terminal_chat_reference("Terminal 1", "", 1, 1), std::nullopt);
}

TEST(Easings, PulseCurves) {
  const float want[] = {0.675f, 1.0f, 0.675f, 0.35f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(pulse_between(0.35f, 0.65f, 0.25f * i), want[i], 1e-6f) << i;
  const float sq[] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(pulse_squared(0.25f * i), sq[i], 1e-6f) << i;
}

TEST(Toasts, WithDetail) {
  const auto t = toast_with_detail(kPathUnavailable, kNoPathToCopy);
  EXPECT_EQ(t.kind, "error");
  EXPECT_EQ(t.title, "Path unavailable");
  EXPECT_EQ(t.message, "This thread does not have a workspace path to copy.");
  EXPECT_EQ(toast_with_detail(kRegenerateTitlesFailed, kPickTextModel).message,
            QString::fromUtf8("Pick a text generation model under Settings \u2192 General first."));
}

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
