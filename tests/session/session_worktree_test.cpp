// A thread that wants a worktree gets it before its first turn: real git in a throwaway
// repository, the scripted jcode as the agent (so the folder it starts in can be seen).

#include <gtest/gtest.h>

#include <fstream>

#include "git/git_sandbox.h"
#include "jobs/jobs.h"
#include "session/support/pump.h"

namespace qc {
namespace {

using test::pump_until;
using test::turn_ends;

class SessionWorktree : public git::test::GitSandbox {
 protected:
  jobs::Jobs jobs;
  std::string repo;
  std::filesystem::path log = root() / "received.jsonl";

  SessionWorktree() {
    test::ensure_app();
    repo = make_repo("r");
  }
  ~SessionWorktree() override { jobs.wait_idle(); }

  std::unique_ptr<Session> thread(std::string project, bool planned = true) {
    SessionServices svc;
    svc.jobs = &jobs;
    svc.streaming = [] { return Streaming::Tokens; };
    svc.launch.environment = process::Environment();
    svc.launch.environment.set("PATH", "/nonexistent");
    svc.launch.environment.set("HOME", "/nonexistent");
    // A restarted agent finds the conversation it resumes.
    const std::string args = "'--log=" + log.string() + "' --known=peer-session-1";
    svc.provider_instance = [args](const std::string& id, Provider kind) {
      ProviderInstance instance;
      instance.id = id;
      instance.kind = kind;
      instance.binary = QC_JCODE_PEER;
      instance.args = args;
      return instance;
    };
    svc.worktrees_dir = [dir = root() / "worktrees"] { return std::optional(dir); };
    ThreadSetup setup;
    setup.instance = "jc";
    setup.project = project;
    setup.provider = Provider::Jcode;
    if (planned) setup.worktree_plan = WorktreePlan{project, std::nullopt, false, Submodules::Skip};
    return Session::create_local(setup, svc);
  }

  std::vector<json::Value> received(const std::string& req) const {
    std::vector<json::Value> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      if (auto v = json::read(line); v && v.value->value("req", "") == req) out.push_back(*v.value);
    return out;
  }
  static std::vector<std::string> notices(const Session& s) {
    std::vector<std::string> out;
    for (const auto& i : s.items)
      if (const auto* n = i.as<item::Notice>()) out.push_back((n->error ? "error: " : "") + n->text);
    return out;
  }
};

TEST_F(SessionWorktree, TheFirstMessageWaitsForTheWorktreeAndTheAgentStartsInIt) {
  write("r/sub/notes.txt", "n\n");
  git(repo, {"add", "sub"});
  git(repo, {"commit", "-q", "-m", "sub"});
  auto s = thread(repo + "/sub");
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_FALSE(s->agent_running());

  s->send_message("hello", {});
  EXPECT_EQ(s->status, SessionStatus::Working);
  EXPECT_TRUE(s->preparing);
  ASSERT_TRUE(s->worktree_setup());
  EXPECT_EQ(s->worktree_setup()->base, "HEAD");
  EXPECT_FALSE(s->worktree_plan);  // taken: a thread gets one worktree this way

  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; })) << ::testing::PrintToString(notices(*s));
  EXPECT_FALSE(s->preparing);
  EXPECT_FALSE(s->worktree_setup());  // a clean success leaves no card
  ASSERT_TRUE(s->worktree);
  const std::string root_dir = s->worktree->root.string();
  EXPECT_EQ(s->worktree->root.parent_path(), root() / "worktrees" / "r");
  EXPECT_TRUE(s->worktree->branch.starts_with("quorline/")) << s->worktree->branch;
  EXPECT_EQ(s->cwd, root_dir + "/sub");
  const auto created = received("create_session");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].value("working_dir", ""), s->cwd);
  EXPECT_EQ(received("send_message").at(0).value("content", ""), "hello");

  // The folder vanishes between turns: the next message brings it back on the same branch.
  const std::string branch = s->worktree->branch;
  std::filesystem::remove_all(root_dir);
  s->send_message("again", {});
  EXPECT_TRUE(s->preparing);
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 2; })) << ::testing::PrintToString(notices(*s));
  EXPECT_TRUE(std::filesystem::exists(root_dir + "/README"));
  EXPECT_EQ(git(root_dir, {"branch", "--show-current"}), branch + "\n");
  ASSERT_EQ(received("attach_session").size(), 1u);  // a fresh agent resumed the conversation
  EXPECT_EQ(received("attach_session")[0].value("session_id", ""), "peer-session-1");
  EXPECT_TRUE(notices(*s).empty()) << ::testing::PrintToString(notices(*s));
}

TEST_F(SessionWorktree, CancelWhileGitWorksRemovesTheWorktreeAndKeepsTheMessage) {
  auto s = thread(repo);
  s->send_message("hello", {});
  ASSERT_TRUE(s->set_setup_choice(git::SetupChoice::Cancel));
  ASSERT_TRUE(pump_until([&] { return !s->preparing && s->status == SessionStatus::Idle && s->agent_running(); }));
  jobs.wait_idle();
  EXPECT_FALSE(s->worktree);
  EXPECT_EQ(s->cwd, repo);
  ASSERT_TRUE(s->worktree_setup());
  EXPECT_TRUE(s->worktree_setup()->stopped);
  EXPECT_EQ(git(repo, {"worktree", "list", "--porcelain"}).find("quorline"), std::string::npos);
  ASSERT_TRUE(s->items[0].is<item::User>());  // the message stays, undelivered
  pump_until([&] { return !received("create_session").empty(); });
  EXPECT_TRUE(received("send_message").empty());
  EXPECT_FALSE(s->set_setup_choice(git::SetupChoice::Proceed));  // only while preparing
}

TEST_F(SessionWorktree, AFolderOutsideGitWorksInPlaceWithANotice) {
  std::filesystem::create_directories(root() / "plain");
  auto s = thread((root() / "plain").string());
  s->send_message("hello", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; }));
  ASSERT_FALSE(notices(*s).empty());
  EXPECT_TRUE(notices(*s)[0].starts_with("error: Couldn't create a worktree: ")) << notices(*s)[0];
  EXPECT_FALSE(s->worktree);
  EXPECT_EQ(s->cwd, (root() / "plain").string());
  ASSERT_TRUE(s->worktree_setup());  // the card keeps the error until the next send
  EXPECT_TRUE(s->worktree_setup()->error);
  s->send_message("again", {});
  EXPECT_FALSE(s->worktree_setup());
}

}  // namespace
}  // namespace qc
