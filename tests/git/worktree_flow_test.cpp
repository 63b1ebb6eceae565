#include <QtCore/QCoreApplication>

#include <filesystem>

#include "git/branch_names.h"
#include "git/worktree_flow.h"
#include "git_sandbox.h"
#include "text/white_space.h"

namespace qc::git::test {
namespace {

// Stands in for the session: keeps the fields the flow changes and records what it was asked.
class FakeSession : public WorktreeSessionHost {
 public:
  std::filesystem::path project_, cwd_;
  std::optional<Worktree> worktree_;
  std::optional<BranchNamingSettings> naming_;
  std::vector<std::string> calls;
  std::vector<std::string> notices;
  std::vector<std::string> turns;

  std::filesystem::path project() const override { return project_; }
  std::filesystem::path cwd() const override { return cwd_; }
  void set_cwd(const std::filesystem::path& cwd) override { cwd_ = cwd; }
  std::optional<Worktree> worktree() const override { return worktree_; }
  void set_worktree(const std::optional<Worktree>& w) override { worktree_ = w; }
  void begin_turn() override { calls.push_back("begin_turn"); }
  void go_idle() override { calls.push_back("go_idle"); }
  void start_agent() override { calls.push_back("start_agent in " + cwd_.string()); }
  void drop_agent() override { calls.push_back("drop_agent"); }
  void start_turn_snapshot() override { calls.push_back("snapshot"); }
  void write_turn(const HeldMessage& m) override {
    calls.push_back("write_turn");
    turns.push_back(m.text);
  }
  void add_error_notice(const std::string& text) override { notices.push_back(text); }
  std::optional<BranchNamingSettings> branch_naming() const override { return naming_; }
  void notify() override {}
};

class Flow : public GitSandbox {
 protected:
  Flow() {
    repo_ = make_repo("r");
    session_.project_ = session_.cwd_ = repo_;
  }
  WorktreeFlow& flow(TextModelPrompt model = nullptr) {
    flow_ = std::make_unique<WorktreeFlow>(session_, jobs_, std::move(model),
                                           [dir = root() / "worktrees"] { return std::optional(dir); });
    return *flow_;
  }
  // Runs every job and every queued delivery.
  void settle() {
    for (int i = 0; i < 5; ++i) {
      jobs_.wait_idle();
      QCoreApplication::processEvents();
    }
  }
  std::vector<std::filesystem::path> made_worktrees() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root() / "worktrees" / "r", ec)) out.push_back(e.path());
    return out;
  }
  std::size_t branch_count() {
    auto refs = git(repo_, {"for-each-ref", "--format=%(refname)", "refs/heads"});
    return static_cast<std::size_t>(std::count(refs.begin(), refs.end(), '\n'));
  }

  std::string repo_;
  FakeSession session_;
  jobs::Jobs jobs_;
  std::unique_ptr<WorktreeFlow> flow_;
};

TEST_F(Flow, ProceedMovesTheThreadAndNamesItsBranch) {
  session_.naming_ = BranchNamingSettings{BranchNaming::Static, "", ""};
  auto& f = flow(
      [](const std::string&, const std::string&) { return std::optional<std::string>("{\"branch\":\"add-search\"}"); });
  std::optional<WorktreePlan> plan = WorktreePlan{repo_, std::nullopt, false, Submodules::Skip};
  ASSERT_TRUE(f.on_send(plan, HeldMessage{"Add search", {}}));
  EXPECT_FALSE(plan);
  EXPECT_TRUE(f.preparing());
  ASSERT_TRUE(f.setup());
  EXPECT_EQ(f.setup()->base, "HEAD");
  settle();
  EXPECT_FALSE(f.preparing());
  EXPECT_FALSE(f.setup());  // a clean success hides the card
  ASSERT_TRUE(session_.worktree_);
  EXPECT_EQ(session_.cwd_, session_.worktree_->root);
  EXPECT_EQ(session_.worktree_->branch, "add-search");
  EXPECT_EQ(session_.turns, std::vector<std::string>{"Add search"});
  EXPECT_EQ(session_.calls.back(), "write_turn");
  EXPECT_EQ(session_.calls[1], "start_agent in " + session_.worktree_->root.string());
}

TEST_F(Flow, CancelWhileGitWorksDiscardsTheWorktree) {
  auto& f = flow();
  std::optional<WorktreePlan> plan = WorktreePlan{repo_, std::nullopt, false, Submodules::Skip};
  const auto branches = branch_count();
  ASSERT_TRUE(f.on_send(plan, HeldMessage{"hello", {}}));
  EXPECT_TRUE(f.set_choice(SetupChoice::Cancel));
  settle();
  EXPECT_FALSE(session_.worktree_);
  EXPECT_EQ(session_.cwd_, repo_);
  EXPECT_TRUE(session_.turns.empty());
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"begin_turn", "go_idle", "start_agent in " + repo_}));
  ASSERT_TRUE(f.setup());
  EXPECT_TRUE(f.setup()->stopped);
  EXPECT_TRUE(made_worktrees().empty());
  EXPECT_EQ(branch_count(), branches);
  EXPECT_FALSE(f.set_choice(SetupChoice::Proceed));  // too late
}

TEST_F(Flow, WorkLocallyDeliversInTheProjectFolder) {
  auto& f = flow();
  std::optional<WorktreePlan> plan = WorktreePlan{repo_, std::nullopt, false, Submodules::Skip};
  ASSERT_TRUE(f.on_send(plan, HeldMessage{"hello", {}}));
  f.set_choice(SetupChoice::WorkLocally);
  settle();
  EXPECT_FALSE(session_.worktree_);
  EXPECT_EQ(session_.turns, std::vector<std::string>{"hello"});
  EXPECT_EQ(session_.calls[1], "start_agent in " + repo_);
  ASSERT_TRUE(f.setup());
  EXPECT_EQ(f.setup()->steps[3].state, SetupState::Done);
  EXPECT_TRUE(made_worktrees().empty());
}

TEST_F(Flow, FailureIsNotedAndTheThreadWorksLocally) {
  auto& f = flow();
  std::optional<WorktreePlan> plan = WorktreePlan{repo_, std::string("no-such-base"), false, Submodules::Skip};
  ASSERT_TRUE(f.on_send(plan, HeldMessage{"hello", {}}));
  settle();
  ASSERT_EQ(session_.notices.size(), 1u);
  EXPECT_TRUE(session_.notices[0].starts_with("Couldn't create a worktree: ")) << session_.notices[0];
  EXPECT_EQ(session_.turns, std::vector<std::string>{"hello"});
  ASSERT_TRUE(f.setup());
  EXPECT_EQ(f.setup()->steps[1].state, SetupState::Failed);
  EXPECT_TRUE(f.setup()->error);
}

TEST_F(Flow, VanishedWorktreeIsBroughtBackBeforeTheMessage) {
  auto& f = flow();
  std::optional<WorktreePlan> plan = WorktreePlan{repo_, std::nullopt, false, Submodules::Skip};
  f.on_send(plan, HeldMessage{"first", {}});
  settle();
  ASSERT_TRUE(session_.worktree_);
  std::filesystem::remove_all(session_.worktree_->root);
  session_.calls.clear();
  std::optional<WorktreePlan> none;
  ASSERT_TRUE(f.on_send(none, HeldMessage{"second", {}}));
  EXPECT_TRUE(f.preparing());
  settle();
  EXPECT_TRUE(std::filesystem::exists(session_.worktree_->root / "README"));
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"begin_turn", "drop_agent", "snapshot", "write_turn"}));
  EXPECT_FALSE(f.on_send(none, HeldMessage{"third", {}}));  // delivered by the caller at once
}

}  // namespace
}  // namespace qc::git::test
