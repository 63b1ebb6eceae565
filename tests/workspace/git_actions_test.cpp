// The workspace's quick actions over a real repository with a bare origin: what asks first, the
// queue per repository and the busy row, and the toasts of the outcomes.
#include <future>

#include "support/event_pump.h"
#include "origin_repo.h"
#include "workspace/workspace_git_actions.h"

namespace qc::test {
namespace {

class WorkspaceGitActions : public OriginRepoFixture {
 protected:
  void SetUp() override { make_origin_repo(); }

  void refresh(Workspace& w) {
    w.git_actions().refresh_branch_status();
    jobs.wait_idle();
    ASSERT_TRUE(w.git_actions().repo_status());
  }
};

TEST_F(WorkspaceGitActions, CommitAsksThroughItsDialogAndTheDefaultBranchAsksFirst) {
  auto w = start(repo);
  std::vector<std::string> asked;
  std::optional<git::DefaultRefPrompt> question;
  w->git_actions().set_git_dialogs({[&](const std::string& folder, const git::RepoStatus& s) {
                        asked.push_back(folder + ":" + std::to_string(s.files.size()));
                      },
                      [&](const git::DefaultRefPrompt& p) { question = p; }});
  w->git_actions().confirm_git_action(git::GitAction::Commit);  // no status yet: nothing
  EXPECT_TRUE(asked.empty());
  write_text(std::filesystem::path(repo) / "a.txt", "a\n");
  refresh(*w);
  w->git_actions().confirm_git_action(git::GitAction::Commit);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], repo + ":1");
  w->git_actions().confirm_git_action(git::GitAction::CommitAndPush);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->title, "Commit & push to default ref?");
  EXPECT_EQ(question->continue_label, "Commit & push to main");
  EXPECT_FALSE(w->git_actions().git_busy());  // asking runs nothing

  // Off the default branch it runs at once, and a pull never asks.
  git(repo, {"switch", "-q", "-c", "topic"});
  refresh(*w);
  question.reset();
  w->git_actions().confirm_git_action(git::GitAction::Pull);
  EXPECT_FALSE(question);
  ASSERT_TRUE(w->git_actions().git_busy());
  EXPECT_EQ(w->git_actions().git_busy()->first, "Pulling latest changes...");
  jobs.wait_idle();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].kind, "error");
  EXPECT_EQ(toasts[0].title, "Action failed");
  EXPECT_NE(toasts[0].message.find("no tracking information"), std::string::npos) << toasts[0].message;
  EXPECT_FALSE(w->git_actions().git_busy());
}

TEST_F(WorkspaceGitActions, ActionsOnOneRepositoryWaitAndTheBusyRowLastsUntilTheLast) {
  std::promise<void> release;
  auto released = release.get_future().share();
  std::vector<std::string> prompts;
  // The second commit's message is written by a model that waits for the test.
  auto s = services();
  s.git_text_model = [&, released](const std::string&, const std::string& prompt) -> std::optional<std::string> {
    prompts.push_back(prompt);
    released.wait();
    return std::string("{\"subject\":\"Write b\"}");
  };
  auto w = std::make_unique<Workspace>(repo, std::move(s));
  w->start();
  jobs.wait_idle();
  write_text(std::filesystem::path(repo) / "a.txt", "a\n");
  write_text(std::filesystem::path(repo) / "b.txt", "b\n");
  w->git_actions().run_git_action(git::GitAction::Commit, std::vector<std::string>{"a.txt"}, "Write a", false);
  w->git_actions().run_git_action(git::GitAction::Commit, std::vector<std::string>{"b.txt"}, " ", false);
  ASSERT_TRUE(w->git_actions().git_busy());
  EXPECT_EQ(w->git_actions().git_busy()->first, "Committing...");
  ASSERT_TRUE(pump_until([&] { return toasts.size() == 1; }));
  EXPECT_EQ(toasts[0].kind, "success");
  EXPECT_TRUE(toasts[0].message.starts_with("Committed ")) << toasts[0].message;
  ASSERT_TRUE(w->git_actions().git_busy());  // the second still runs
  EXPECT_EQ(w->git_actions().git_busy()->first, "Generating commit message...");
  release.set_value();
  jobs.wait_idle();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_FALSE(w->git_actions().git_busy());
  EXPECT_EQ(git(repo, {"log", "--format=%s"}), "Write b\nWrite a\nfirst");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("+b"), std::string::npos);
}

TEST_F(WorkspaceGitActions, APushOpensNoLinkAndAPullRequestDoes) {
  write_text(root.path() / "bin/gh", "#!/bin/sh\necho 'https://github.com/o/r/pull/3'\n");
  std::filesystem::permissions(root.path() / "bin/gh", std::filesystem::perms::owner_all);
  ScopedEnv path("PATH", ((root.path() / "bin").string() + ":" + std::getenv("PATH")).c_str());
  auto w = start(repo);
  git(repo, {"switch", "-q", "-c", "feature/x"});
  git(repo, {"commit", "-q", "--allow-empty", "-m", "x"});
  w->git_actions().run_git_action(git::GitAction::Push, std::nullopt, "", false);
  jobs.wait_idle();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_TRUE(toasts[0].message.ends_with(" to feature/x")) << toasts[0].message;
  EXPECT_FALSE(toasts[0].link);
  git(repo, {"commit", "-q", "--allow-empty", "-m", "y"});
  w->git_actions().run_git_action(git::GitAction::PushAndCreatePr, std::nullopt, "", false);
  jobs.wait_idle();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[1].message, "Created PR #3");
  ASSERT_TRUE(toasts[1].link);
  EXPECT_EQ(toasts[1].link->id, "view-pr");
  EXPECT_EQ(toasts[1].link->label, "View PR");
  EXPECT_EQ(toasts[1].link->url, "https://github.com/o/r/pull/3");
}

}  // namespace
}  // namespace qc::test
