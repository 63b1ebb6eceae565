#include <QtCore/QCoreApplication>

#include <filesystem>

#include "git/branch_names.h"
#include "git/worktrees.h"
#include "git_sandbox.h"
#include "text/white_space.h"

namespace qc::git::test {
namespace {

using Steps = std::vector<std::pair<std::uint8_t, SetupState>>;

class Worktrees : public GitSandbox {
 protected:
  WorktreeOutcome create(const WorktreePlan& plan, Steps* steps = nullptr) {
    return create_worktree(plan, root() / "worktrees", [steps](std::uint8_t s, SetupState st) {
      if (steps) steps->emplace_back(s, st);
    });
  }
  std::string head_of(const std::string& dir) { return std::string(text::trim(git(dir, {"rev-parse", "HEAD"}))); }
};

TEST(WorktreeFolder, FromTheSetting) {
  const std::optional<std::filesystem::path> data("/data/qc");
  const std::optional<std::string> home("/home/u");
  EXPECT_EQ(worktrees_dir("", data, home), std::filesystem::path("/data/qc/worktrees"));
  EXPECT_EQ(worktrees_dir("", std::nullopt, home), std::nullopt);
  EXPECT_EQ(worktrees_dir("~", data, home), std::filesystem::path("/home/u"));
  EXPECT_EQ(worktrees_dir(" ~//wt ", data, home), std::filesystem::path("/home/u/wt"));
  EXPECT_EQ(worktrees_dir("~wt", data, home), std::filesystem::path("/home/u/wt"));
  EXPECT_EQ(worktrees_dir("~/wt", data, std::nullopt), std::nullopt);
  EXPECT_EQ(worktrees_dir("wt", data, home), std::nullopt);
  EXPECT_EQ(worktrees_dir("/srv/wt", data, home), std::filesystem::path("/srv/wt"));
}

TEST_F(Worktrees, FetchesTheBaseAndStartsAtOriginsCommit) {
  const auto repo = make_repo("r");
  add_origin(repo, "origin.git");
  // origin's main moves on without this clone knowing.
  git(root().string(), {"clone", "-q", path("origin.git"), path("other")});
  write("other/new", "n\n");
  git(path("other"), {"add", "new"});
  git(path("other"), {"commit", "-q", "-m", "ahead"});
  git(path("other"), {"push", "-q", "origin", "main"});
  const auto origin_head = head_of(path("other"));

  Steps steps;
  auto outcome = create(WorktreePlan{repo, std::string("main"), true, Submodules::TopLevel}, &steps);
  auto made = std::get_if<WorktreeMade>(&outcome);
  ASSERT_TRUE(made) << std::get<WorktreeFailed>(outcome).text;
  EXPECT_EQ(steps, (Steps{{0, SetupState::Running},
                          {0, SetupState::Done},
                          {1, SetupState::Running},
                          {1, SetupState::Done},
                          {2, SetupState::Skipped}}));
  EXPECT_EQ(head_of(made->root.string()), origin_head);
  EXPECT_EQ(made->cwd, made->root);
  EXPECT_EQ(made->root.parent_path(), root() / "worktrees" / "r");
  EXPECT_TRUE(made->branch.starts_with("quorline/"));
  EXPECT_EQ(made->branch.size(), 17u);
  EXPECT_EQ(made->root.filename().string(), "quorline-" + made->branch.substr(9));
  EXPECT_EQ(text::trim(git(repo, {"config", "branch." + made->branch + ".gh-merge-base"})), "main");
}

TEST_F(Worktrees, PlanVariantsSkipTheFetch) {
  const auto repo = make_repo("r");
  add_origin(repo, "origin.git");
  Steps steps;
  auto outcome = create(WorktreePlan{repo, std::string("origin/main"), true, Submodules::Skip}, &steps);
  auto made = std::get_if<WorktreeMade>(&outcome);
  ASSERT_TRUE(made);
  EXPECT_EQ(steps.front(), std::make_pair(std::uint8_t{0}, SetupState::Skipped));
  EXPECT_EQ(text::trim(git(repo, {"config", "branch." + made->branch + ".gh-merge-base"})), "main");

  steps.clear();
  outcome = create(WorktreePlan{repo, std::nullopt, true, Submodules::Skip}, &steps);
  made = std::get_if<WorktreeMade>(&outcome);
  ASSERT_TRUE(made);
  EXPECT_EQ(steps.front(), std::make_pair(std::uint8_t{0}, SetupState::Skipped));
  EXPECT_FALSE(run(repo, {"config", "branch." + made->branch + ".gh-merge-base"}));
}

TEST_F(Worktrees, BranchNamedQuorlineAndAProjectReachedThroughALink) {
  const auto repo = make_repo("r");
  git(repo, {"branch", "quorline"});
  write("r/sub/deep/file", "x\n");
  std::filesystem::create_symlink(path("r/sub"), path("link"));
  auto outcome = create(WorktreePlan{path("link/deep"), std::nullopt, false, Submodules::Skip});
  auto made = std::get_if<WorktreeMade>(&outcome);
  ASSERT_TRUE(made) << std::get<WorktreeFailed>(outcome).text;
  EXPECT_TRUE(made->branch.starts_with("quorline-")) << made->branch;
  EXPECT_EQ(made->cwd, made->root / "sub" / "deep");
}

TEST_F(Worktrees, FailuresAndHostileBases) {
  std::filesystem::create_directories(path("plain"));
  auto outside = create(WorktreePlan{path("plain"), std::nullopt, false, Submodules::Skip});
  ASSERT_TRUE(std::holds_alternative<WorktreeFailed>(outside));
  EXPECT_NE(std::get<WorktreeFailed>(outside).text.find("not a git repository"), std::string::npos);

  const auto repo = make_repo("r");
  auto no_folder = create_worktree(WorktreePlan{repo, std::nullopt, false, Submodules::Skip}, std::nullopt, nullptr);
  EXPECT_EQ(std::get<WorktreeFailed>(no_folder).text, kNoWorktreeFolder);

  for (const char* base : {"--help", "-b", "--output=/tmp/x"}) {
    auto refused = create(WorktreePlan{repo, std::string(base), true, Submodules::Skip});
    EXPECT_TRUE(std::holds_alternative<WorktreeFailed>(refused)) << base;
  }
  Steps steps;
  auto bad = create(WorktreePlan{repo, std::string("no-such-branch"), false, Submodules::Skip}, &steps);
  EXPECT_TRUE(std::holds_alternative<WorktreeFailed>(bad));
  EXPECT_EQ(steps.back(), std::make_pair(std::uint8_t{1}, SetupState::Failed));
  // Nothing but the one repository's branch is left.
  EXPECT_EQ(text::trim(git(repo, {"for-each-ref", "--format=%(refname:short)", "refs/heads"})), "main");
}

TEST_F(Worktrees, SubmodulesAreInitialised) {
  const auto lib = make_repo("lib");
  const auto repo = make_repo("r");
  git(repo, {"-c", "protocol.file.allow=always", "submodule", "add", "-q", lib, "lib"});
  git(repo, {"commit", "-q", "-m", "sub"});
  Steps steps;
  auto outcome = create(WorktreePlan{repo, std::nullopt, false, Submodules::Recursive}, &steps);
  auto made = std::get_if<WorktreeMade>(&outcome);
  ASSERT_TRUE(made);
  EXPECT_EQ(steps.back(), std::make_pair(std::uint8_t{2}, SetupState::Done));
  EXPECT_TRUE(std::filesystem::exists(made->root / "lib" / "README"));
}

TEST_F(Worktrees, RestoreDiscardAndRemove) {
  const auto repo = make_repo("r");
  auto outcome = create(WorktreePlan{repo, std::nullopt, false, Submodules::Skip});
  auto made = std::get<WorktreeMade>(outcome);
  Worktree wt{made.root, made.branch, made.repo};

  std::filesystem::remove_all(wt.root);
  EXPECT_EQ(restore_worktree(wt), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(wt.root / "README"));

  write(wt.root.lexically_relative(root()).string() + "/dirty", "d\n");
  EXPECT_TRUE(remove_worktree(wt).has_value());  // changes keep it
  EXPECT_TRUE(std::filesystem::exists(wt.root));
  EXPECT_EQ(force_remove_worktree(wt), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(wt.root));

  EXPECT_EQ(restore_worktree(wt), std::nullopt);
  std::filesystem::remove_all(wt.root);
  EXPECT_EQ(force_remove_worktree(wt), std::nullopt);  // pruned
  EXPECT_EQ(git(repo, {"worktree", "list", "--porcelain"}).find(wt.root.string()), std::string::npos);

  EXPECT_EQ(restore_worktree(wt), std::nullopt);
  discard_worktree(wt);
  EXPECT_FALSE(std::filesystem::exists(wt.root));
  EXPECT_FALSE(branch_exists(repo, wt.branch));
}

TEST_F(Worktrees, CleanupRemovesOnlyWhatTheRulesAllow) {
  const auto repo = make_repo("r");
  auto make = [&] {
    auto made = std::get<WorktreeMade>(create(WorktreePlan{repo, std::nullopt, false, Submodules::Skip}));
    return Worktree{made.root, made.branch, made.repo};
  };
  const Worktree clean = make(), dirty = make(), switched = make(), ahead = make(), merged_ahead = make();
  write(dirty.root.lexically_relative(root()).string() + "/x", "x\n");
  git(switched.root.string(), {"switch", "-q", "-c", "elsewhere"});
  for (const auto& wt : {ahead, merged_ahead}) {
    write(wt.root.lexically_relative(root()).string() + "/c", "c\n");
    git(wt.root.string(), {"add", "c"});
    git(wt.root.string(), {"commit", "-q", "-m", "c"});
  }
  worktree_cleanup_job({{clean, true, false, false},
                        {dirty, true, false, false},
                        {switched, true, false, false},
                        {ahead, false, false, true},
                        {merged_ahead, true, true, false}});
  EXPECT_FALSE(std::filesystem::exists(clean.root));
  EXPECT_TRUE(std::filesystem::exists(dirty.root));
  EXPECT_TRUE(std::filesystem::exists(switched.root));
  EXPECT_TRUE(std::filesystem::exists(ahead.root));
  EXPECT_TRUE(std::filesystem::exists(merged_ahead.root));
  EXPECT_TRUE(branch_exists(repo, clean.branch));  // the branch stays
}

}  // namespace
}  // namespace qc::git::test
