#include <gtest/gtest.h>

#include "git/quick_actions.h"

namespace qc::git {
namespace {

using A = GitAction;

RepoStatus status(std::optional<std::string> branch, int files, std::optional<std::string> upstream, int ahead,
                  int behind, int ahead_of_default, bool origin, std::optional<std::string> default_branch = "main") {
  RepoStatus s;
  s.branch = std::move(branch);
  for (int i = 0; i < files; ++i) s.files.push_back({"f" + std::to_string(i), 1, 0});
  s.upstream = std::move(upstream);
  s.ahead = ahead;
  s.behind = behind;
  s.ahead_of_default = ahead_of_default;
  s.has_origin = origin;
  s.default_branch = std::move(default_branch);
  return s;
}

GitActionHint ready(A a) { return {a, {}, {}}; }
GitActionHint blocked(std::string l, std::string r) { return {std::nullopt, std::move(l), std::move(r)}; }

TEST(QuickActions, PrimaryActionAndDropdown) {
  const std::string up = "origin/x";
  const std::string uptodate = "Branch is up to date. No action needed.";
  struct Case {
    const char* what;
    RepoStatus s;
    bool open_pr;
    GitActionHint hint;
    std::vector<GitActionOption> entries;
    std::optional<std::string> note;
  };
  const std::string detached = "Detached HEAD: create and check out a branch to enable push and pull request actions.";
  const std::string behind = "Behind upstream. Pull/rebase first.";
  const Case cases[] = {
      {"detached with changes", status(std::nullopt, 2, std::nullopt, 0, 0, 0, true), false,
       blocked("Commit", "Create and checkout a ref before pushing or opening a PR."),
       {{A::Commit, true}, {A::Push, false}, {A::CreatePr, false}}, detached},
      {"changes, no upstream, no origin", status("x", 1, std::nullopt, 0, 0, 0, false), false, ready(A::Commit),
       {{A::Commit, true}}, std::nullopt},
      {"changes on the default branch", status("main", 1, "origin/main", 0, 0, 0, true), false,
       ready(A::CommitAndPush), {{A::Commit, true}, {A::Push, false}, {A::CreatePr, false}}, std::nullopt},
      {"changes elsewhere", status("x", 1, up, 0, 0, 0, true), false, ready(A::CommitPushAndPr),
       {{A::Commit, true}, {A::Push, false}, {A::CreatePr, false}}, std::nullopt},
      {"changes, an open PR counts as the default branch", status("x", 1, up, 0, 0, 0, true), true,
       ready(A::CommitAndPush), {{A::Commit, true}, {A::Push, false}}, std::nullopt},
      {"diverged", status("x", 0, up, 2, 1, 3, true), false,
       blocked("Sync ref", "Branch has diverged from upstream. Rebase/merge first."),
       {{A::Commit, false}, {A::Push, false}, {A::CreatePr, false}}, behind},
      {"behind", status("x", 0, up, 0, 3, 0, true), false, ready(A::Pull),
       {{A::Commit, false}, {A::Push, false}, {A::CreatePr, false}}, behind},
      {"ahead on the default branch", status("main", 0, "origin/main", 1, 0, 0, true), false, ready(A::Push),
       {{A::Commit, false}, {A::Push, true}, {A::CreatePr, false}}, std::nullopt},
      {"ahead elsewhere", status("x", 0, up, 1, 0, 1, true), false, ready(A::PushAndCreatePr),
       {{A::Commit, false}, {A::Push, true}, {A::CreatePr, true}}, std::nullopt},
      {"even with upstream, nothing beyond default", status("x", 0, up, 0, 0, 0, true), false,
       blocked("Commit", uptodate), {{A::Commit, false}, {A::Push, false}, {A::CreatePr, false}}, std::nullopt},
      {"even with upstream, on default", status("main", 0, "origin/main", 0, 0, 4, true), false,
       blocked("Commit", uptodate), {{A::Commit, false}, {A::Push, false}, {A::CreatePr, true}}, std::nullopt},
      {"even with upstream, commits beyond default", status("x", 0, up, 0, 0, 2, true), false, ready(A::CreatePr),
       {{A::Commit, false}, {A::Push, false}, {A::CreatePr, true}}, std::nullopt},
      {"no upstream, no origin", status("x", 0, std::nullopt, 0, 0, 0, false), false,
       blocked("Push", "Add an \"origin\" remote before pushing."), {{A::Commit, false}}, std::nullopt},
      {"no upstream, open PR, nothing new", status("x", 0, std::nullopt, 0, 0, 0, true), true,
       blocked("Commit", uptodate), {{A::Commit, false}, {A::Push, false}}, std::nullopt},
      {"no upstream, new commits, default branch", status("main", 0, std::nullopt, 0, 0, 2, true), false,
       ready(A::Push), {{A::Commit, false}, {A::Push, true}, {A::CreatePr, true}}, std::nullopt},
      {"no upstream, new commits", status("feature/a", 0, std::nullopt, 0, 0, 2, true), false,
       ready(A::PushAndCreatePr), {{A::Commit, false}, {A::Push, true}, {A::CreatePr, true}}, std::nullopt},
      {"no upstream, nothing", status("x", 0, std::nullopt, 0, 0, 0, true), false,
       blocked("Push", "No local commits to push."), {{A::Commit, false}, {A::Push, false}, {A::CreatePr, false}},
       std::nullopt},
      {"unknown default branch", status("main", 1, up, 0, 0, 0, true, std::nullopt), false,
       ready(A::CommitPushAndPr), {{A::Commit, true}, {A::Push, false}, {A::CreatePr, false}}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(git_action_hint(c.s, c.open_pr), c.hint) << c.what;
    const auto options = git_action_options(c.s, c.open_pr);
    EXPECT_EQ(options.entries, c.entries) << c.what;
    EXPECT_EQ(options.note, c.note) << c.what;
  }
}

// A disabled dropdown entry says why, and an enabled one says nothing, over every mix of the
// facts the rule reads.
TEST(QuickActions, EveryDisabledEntryHasAReason) {
  for (bool branch : {false, true})
    for (int files : {0, 1, 3})
      for (bool upstream : {false, true})
        for (int ahead : {0, 2})
          for (int behind : {0, 1})
            for (int beyond : {0, 2})
              for (bool origin : {false, true})
                for (bool open_pr : {false, true}) {
                  const RepoStatus s = status(branch ? std::optional<std::string>("x") : std::nullopt, files,
                                              upstream ? std::optional<std::string>("origin/x") : std::nullopt,
                                              upstream ? ahead : 0, upstream ? behind : 0, beyond, origin);
                  for (const GitActionOption& o : git_action_options(s, open_pr).entries)
                    EXPECT_EQ(git_action_disabled_reason(o.action, s, open_pr).empty(), o.enabled)
                        << int(o.action) << " branch " << branch << " files " << files << " upstream " << upstream
                        << " ahead " << ahead << " behind " << behind << " beyond " << beyond << " origin " << origin
                        << " pr " << open_pr;
                }
}

TEST(QuickActions, DisabledReasons) {
  struct Case {
    const char* what;
    RepoStatus s;
    A action;
    std::string reason;
  };
  const Case cases[] = {
      {"a commit left one untracked file", status("x", 1, "origin/x", 1, 0, 1, true), A::Push,
       "1 file is not committed yet (untracked files count too). Commit it first."},
      {"and Create PR likewise", status("x", 3, "origin/x", 1, 0, 1, true), A::CreatePr,
       "3 files are not committed yet (untracked files count too). Commit them first."},
      {"detached", status(std::nullopt, 0, std::nullopt, 0, 0, 0, true), A::Push,
       "Detached HEAD: check out a branch before pushing."},
      {"behind", status("x", 0, "origin/x", 0, 2, 1, true), A::CreatePr, "Behind upstream. Pull/rebase first."},
      {"even with upstream", status("x", 0, "origin/x", 0, 0, 0, true), A::Push,
       "Nothing to push: the branch is even with origin/x."},
      {"no commits, no upstream", status("x", 0, std::nullopt, 0, 0, 0, true), A::Push, "No local commits to push."},
      {"nothing beyond the default branch", status("x", 0, "origin/x", 0, 0, 0, true), A::CreatePr,
       "No commits beyond main to open a pull request for."},
      {"no changes", status("x", 0, "origin/x", 0, 0, 0, true), A::Commit, "No changes to commit."},
  };
  for (const Case& c : cases) EXPECT_EQ(git_action_disabled_reason(c.action, c.s, false), c.reason) << c.what;
}

TEST(QuickActions, BusyTextsAndElapsedTime) {
  EXPECT_EQ(git_action_busy_text(A::Commit, "  \n "), "Generating commit message...");
  EXPECT_EQ(git_action_busy_text(A::CommitPushAndPr, "Fix"), "Committing...");
  EXPECT_EQ(git_action_busy_text(A::PushAndCreatePr, ""), "Pushing...");
  EXPECT_EQ(git_action_busy_text(A::CreatePr, ""), "Creating pull request...");
  EXPECT_EQ(git_action_busy_text(A::Pull, ""), "Pulling latest changes...");
  EXPECT_EQ(elapsed_text(0), "0s");
  EXPECT_EQ(elapsed_text(59), "59s");
  EXPECT_EQ(elapsed_text(60), "1m 0s");
  EXPECT_EQ(elapsed_text(75), "1m 15s");
}

TEST(QuickActions, DefaultRefQuestion) {
  const auto main = status("main", 1, "origin/main", 0, 0, 0, true);
  const std::string rest = "\". You can continue on this ref or create a feature ref and run the same action there.";
  struct Case {
    A action;
    std::string title, sentence, label;
  };
  const Case cases[] = {
      {A::CommitAndPush, "Commit & push to default ref?", "This action will commit and push changes",
       "Commit & push to main"},
      {A::CommitPushAndPr, "Commit, push & create PR from default ref?",
       "This action will commit, push, and create a PR", "Commit, push & create PR"},
      {A::Push, "Push to default ref?", "This action will push local commits", "Push to main"},
      {A::PushAndCreatePr, "Push & create PR from default ref?", "This action will push local commits and create a PR",
       "Push & create PR"},
      {A::CreatePr, "Push & create PR from default ref?", "This action will push local commits and create a PR",
       "Push & create PR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_ref_prompt(c.action, main),
              (DefaultRefPrompt{c.title, c.sentence + " on \"main" + rest, c.label, c.action}));
  }
  EXPECT_FALSE(default_ref_prompt(A::Commit, main));
  EXPECT_FALSE(default_ref_prompt(A::Pull, main));
  EXPECT_FALSE(default_ref_prompt(A::Push, status(std::nullopt, 0, std::nullopt, 0, 0, 1, true)));
  EXPECT_FALSE(default_ref_prompt(A::Push, status("main", 0, std::nullopt, 0, 0, 1, true, std::nullopt)));
  EXPECT_FALSE(default_ref_prompt(A::Push, status("x", 0, std::nullopt, 0, 0, 1, true)));
}

}  // namespace
}  // namespace qc::git
