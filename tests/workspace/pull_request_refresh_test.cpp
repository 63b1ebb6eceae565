// The pull request refresh of the workspace's tick over real git worktrees, with a scripted gh
// that answers "pr view" with the state the test writes (nothing leaves the machine): OPEN, then
// MERGED or CLOSED, garbage and nothing; which threads settle.
#include "git/runner.h"
#include "text/white_space.h"
#include "workspace_fixture.h"
#include "workspace/workspace_housekeeping.h"
#include "workspace/workspace_saving.h"

namespace qc::test {
namespace {

using namespace std::chrono_literals;

class PullRequestRefresh : public WorkspaceFixture {
 protected:
  ScopedEnv home{"HOME", (root.path() / "home").c_str()};
  ScopedEnv global{"GIT_CONFIG_GLOBAL", (root.path() / "home/.gitconfig").c_str()};
  ScopedEnv nosystem{"GIT_CONFIG_NOSYSTEM", "1"};
  std::filesystem::path repo = root.path() / "repo";
  std::filesystem::path bin = root.path() / "bin";
  std::unique_ptr<ScopedEnv> path;
  bool settle_merged = false;
  std::unique_ptr<Workspace> w;

  std::string git(const std::filesystem::path& dir, std::vector<std::string> args) {
    auto r = git::run(dir.string(), args);
    EXPECT_TRUE(r) << args[0] << ": " << r.error().text();
    return r ? std::string(text::trim(*r)) : std::string();
  }
  // The worktree of branch `name` and a thread on it.
  void thread_on(const std::string& name) {
    const std::filesystem::path tree = root.path() / ("wt-" + name);
    git(repo, {"worktree", "add", "-q", "-b", name, tree.string()});
    SavedThread t = thread_record(name, repo.string());
    t.worktree = Worktree{tree, name, repo};
    t.updated = wall;
    write_thread(t);
  }
  // What the scripted gh prints for the branch: `answer` as it stands, or a pull request's JSON.
  void answer(const std::string& branch, const std::string& text) { write_text(bin / ("answer-" + branch), text); }
  static std::string pr_json(const char* state) {
    return std::string("{\"number\":7,\"url\":\"https://github.com/o/r/pull/7\",\"state\":\"") + state + "\"}";
  }

  void SetUp() override {
    write_text(root.path() / "home/.gitconfig", "[user]\n\tname = T\n\temail = t@example.invalid\n[init]\n\tdefaultBranch = main\n");
    std::filesystem::create_directories(repo);
    git(repo, {"init", "-q"});
    write_text(repo / "README", "r\n");
    git(repo, {"add", "README"});
    git(repo, {"commit", "-q", "-m", "first"});
    // gh pr view --json number,url,state -- <branch>: the last argument names the answer file.
    write_text(bin / "gh", "#!/bin/sh\nfor last; do :; done\nf=\"" + bin.string() +
                               "/answer-$last\"\n[ -f \"$f\" ] || exit 1\ncat \"$f\"\n");
    std::filesystem::permissions(bin / "gh", std::filesystem::perms::owner_all);
    path = std::make_unique<ScopedEnv>("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str());
    AppState state;
    state.projects.push_back({repo, "repo", 1});
    write_state(state);
  }
  void TearDown() override {
    if (w) jobs.wait_idle();
    w.reset();
  }
  void open() {
    auto s = services();
    s.auto_settle_merged_for = [this](const std::string&) { return settle_merged; };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
  }
  // Past the five minutes between two refreshes, then one upkeep tick.
  void refresh() {
    advance(301s);
    w->housekeeping().tick();
    jobs.wait_idle();
  }
  Session& thread(const char* id) { return *w->find_thread(id); }
};

TEST_F(PullRequestRefresh, OpenThenMergedOrClosedSettlesByTheRule) {
  for (const char* b : {"merged", "closed", "own-off", "garbage", "unknown"}) thread_on(b);
  for (const char* b : {"merged", "closed", "own-off", "unknown"}) answer(b, pr_json("OPEN"));
  open();
  thread("own-off").auto_settle = false;
  refresh();
  ASSERT_TRUE(thread("merged").pull_request);
  EXPECT_EQ(thread("merged").pull_request->state, "OPEN");
  EXPECT_FALSE(thread("garbage").pull_request) << "no answer: nothing stored";
  for (const char* b : {"merged", "closed", "own-off", "unknown"}) EXPECT_FALSE(thread(b).settled) << b;

  answer("merged", pr_json("MERGED"));
  answer("closed", pr_json("CLOSED"));
  answer("own-off", pr_json("CLOSED"));
  answer("garbage", "<html>rate limited</html>");
  answer("unknown", pr_json("REOPENED_SOMEHOW"));
  refresh();
  EXPECT_EQ(thread("merged").pull_request->state, "MERGED");
  EXPECT_FALSE(thread("merged").settled) << "auto_settle_merged is off for the project";
  EXPECT_TRUE(thread("closed").settled) << "closed settles whatever the setting";
  EXPECT_FALSE(thread("own-off").settled) << "the thread's own switch is off";
  EXPECT_EQ(thread("own-off").pull_request->state, "CLOSED");
  EXPECT_FALSE(thread("garbage").pull_request);
  EXPECT_EQ(thread("unknown").pull_request->state, "REOPENED_SOMEHOW") << "stored";
  EXPECT_FALSE(thread("unknown").settled) << "an unknown state never settles";
  EXPECT_TRUE(w->saving().is_dirty(&thread("unknown")));
}

TEST_F(PullRequestRefresh, MergedSettlesWithTheProjectsSettingAndTheSameAnswerChangesNothing) {
  thread_on("feature");
  answer("feature", pr_json("MERGED"));
  settle_merged = true;
  open();
  refresh();
  EXPECT_TRUE(thread("feature").settled) << "first seen already merged: settles as if it was open";

  thread_on("again");
  answer("again", pr_json("OPEN"));
  w.reset();
  open();
  refresh();
  Session& again = thread("again");
  w->saving().save_changed();
  jobs.wait_idle();
  refresh();
  EXPECT_FALSE(w->saving().is_dirty(&again)) << "the same pull request again changes nothing";
  EXPECT_FALSE(again.settled);
}

}  // namespace
}  // namespace qc::test
