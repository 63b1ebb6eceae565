// The git quick actions' icons and the runner's fallbacks.
#include <gtest/gtest.h>

#include "git/git_actions.h"

namespace qc::git {
namespace {

TEST(GitActions, IconsLabelsAndRunnerFallbacks) {
  EXPECT_EQ(git_action_icon(GitAction::CommitAndPush), git_action_icon(GitAction::Push));
  EXPECT_EQ(git_action_icon(GitAction::CommitPushAndPr), "icons/git-pull-request.svg");
  EXPECT_EQ(git_action_icon(GitAction::CreatePr), git_action_icon(GitAction::PushAndCreatePr));
  EXPECT_EQ(git_action_icon(GitAction::Pull), "icons/cloud-download.svg");
  EXPECT_EQ(git_action_label(GitAction::CommitPushAndPr), "Commit, push & PR");

  struct Case {
    std::string_view text, segment;
  };
  for (const Case& c : {Case{"https://forge.example/o/r/pull/42", "42"}, Case{"42", "42"}, Case{"a/b/", ""},
                        Case{"", ""}})
    EXPECT_EQ(last_path_segment(c.text), c.segment) << c.text;
  EXPECT_EQ(default_base_branch(), "main");
  EXPECT_EQ(fallback_commit_message(), "Update files");
}

}  // namespace
}  // namespace qc::git
