// The git quick actions' texts written by the real `claude` against the stub model server with
// scripted replies: a fenced reply gives the commit's subject and body, a garbled one or two
// objects give "Update files", a pull request gets its title and body or gh's --fill. The stub's
// log shows the prompts as they were sent.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "agents/launch/one_shot_run.h"
#include "git/action_steps.h"
#include "git/runner.h"
#include "support/scoped_env.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"
#include "text/white_space.h"

namespace qc::agents {
namespace {

using test::StubModelServer;
using test::TempTree;

std::string user_text(const json::Value& v) {
  auto it = v.find("user");
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class GitTexts : public ::testing::Test {
 protected:
  TempTree tree;
  qc::test::ScopedEnv home{"HOME", tree.dir("home").c_str()};
  qc::test::ScopedEnv global{"GIT_CONFIG_GLOBAL", tree.path("home/.gitconfig").c_str()};
  qc::test::ScopedEnv nosystem{"GIT_CONFIG_NOSYSTEM", "1"};
  qc::test::ScopedEnv config{"XDG_CONFIG_HOME", tree.dir("config").c_str()};
  std::optional<qc::test::ScopedEnv> path;
  std::unique_ptr<StubModelServer> stub;
  std::string repo;

  std::string git(std::vector<std::string> args) {
    auto r = git::run(repo, args);
    EXPECT_TRUE(r) << args[0] << ": " << r.error().text();
    return r ? std::string(text::trim(*r)) : std::string();
  }

  void SetUp() override {
    tree.file("home/.gitconfig", 0644, "[user]\n\tname = T\n\temail = t@example.invalid\n[init]\n\tdefaultBranch = main\n");
    // Replies by the branch the prompt names.
    tree.file("script.json", 0644, R"({"rules": [
      {"marker": "Branch: feature/fenced", "steps": [{"text": "Here it is:\n```json\n{\"subject\": \"Add the parser.\", \"body\": \"- reads tokens\"}\n```"}]},
      {"marker": "Branch: feature/garbled", "steps": [{"text": "subject: Add things, body: none"}]},
      {"marker": "Branch: feature/twice", "steps": [{"text": "{\"subject\": \"One\"} {\"subject\": \"Two\"}"}]},
      {"marker": "Head branch: feature/fenced", "steps": [{"text": "{\"title\": \"Parser\", \"body\": \"## Summary\\n- parser\\n\\n## Testing\\n- Not run\"}"}]},
      {"marker": "Head branch: feature/garbled", "steps": [{"text": "no json here"}]}
    ]})");
    stub = std::make_unique<StubModelServer>(tree.path("requests.jsonl"), tree.path("script.json"));
    ASSERT_NE(stub->port(), 0) << stub->errors();
    repo = tree.dir("repo");
    git({"init", "-q"});
    tree.file("repo/README", 0644, "r\n");
    git({"add", "README"});
    git({"commit", "-q", "-m", "first"});
    git::run(tree.path(""), {"init", "-q", "--bare", tree.path("origin.git")});
    git({"remote", "add", "origin", tree.path("origin.git")});
    git({"push", "-q", "-u", "origin", "main"});
    git({"remote", "set-head", "origin", "main"});
    tree.file("bin/gh", 0755, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + tree.path("gh-args") +
                                  "'\necho 'https://github.com/o/r/pull/5'\n");
    path.emplace("PATH", (tree.path("bin") + ":" + std::getenv("PATH")).c_str());
  }

  git::GitActionContext context(const std::string& program) {
    process::Environment env;
    env.set("HOME", tree.dir("agent-home"));
    env.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    env.set("TMPDIR", tree.dir("tmp"));
    env.set("LANG", "C.UTF-8");
    ProviderInstance claude = qc::test::stub_claude(tree, program, stub->url());
    auto secrets = qc::test::stub_secrets("claude-test");
    git::GitActionContext c;
    c.folder = repo;
    c.project_path = repo;
    c.model = [claude, env, secrets](const std::string&, const std::string& prompt) {
      return run_one_shot(claude, "haiku", std::nullopt, prompt, env, secrets, std::chrono::minutes(1));
    };
    return c;
  }
};

TEST_F(GitTexts, TheRealClaudeWritesCommitsAndPullRequests) {
  qc::test::Peer peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  const auto c = context(peer.program);
  struct Case {
    std::string branch, subject;
  };
  const Case cases[] = {
      {"feature/fenced", "Add the parser\n\n- reads tokens"},
      {"feature/garbled", "Update files"},
      {"feature/twice", "Update files"},
  };
  for (const auto& k : cases) {
    git({"switch", "-q", "-c", k.branch, "main"});
    tree.file("repo/" + k.branch.substr(8) + ".txt", 0644, "text of " + k.branch + "\n");
    auto done = git::execute_git_action(c, {git::GitAction::Commit, std::nullopt, "", false});
    ASSERT_TRUE(done) << done.error().text();
    EXPECT_EQ(git({"log", "-1", "--format=%B"}), k.subject) << k.branch;
  }

  // Pull requests: the model's title and body, or gh's --fill when the reply has no object.
  git({"switch", "-q", "feature/fenced"});
  auto pr = git::execute_git_action(c, {git::GitAction::PushAndCreatePr, std::nullopt, "", false});
  ASSERT_TRUE(pr) << pr.error().text();
  EXPECT_EQ(pr->message, "Created PR #5");
  std::ifstream args_file(tree.path("gh-args"));
  std::string args((std::istreambuf_iterator<char>(args_file)), {});
  EXPECT_EQ(args, "pr\ncreate\n--base=main\n--head=feature/fenced\n--title=Parser\n--body=## Summary\n- parser\n\n## "
                  "Testing\n- Not run\n");
  git({"switch", "-q", "feature/garbled"});
  ASSERT_TRUE(git::execute_git_action(c, {git::GitAction::PushAndCreatePr, std::nullopt, "", false}));
  std::ifstream fill_file(tree.path("gh-args"));
  std::string fill((std::istreambuf_iterator<char>(fill_file)), {});
  EXPECT_EQ(fill, "pr\ncreate\n--base=main\n--head=feature/garbled\n--fill\n");

  // The stub saw the prompts whole: the commit prompt with the staged patch, the pull-request
  // prompt with the branch's commits; nothing else left the machine.
  int commit_prompts = 0, pr_prompts = 0;
  for (const auto& r : stub->requests()) {
    EXPECT_FALSE(r.contains("unexpected")) << r.dump();
    const std::string user = user_text(r);
    if (user.starts_with("You write concise git commit messages.\nReturn a JSON object with keys: subject, body.")) {
      ++commit_prompts;
      EXPECT_NE(user.find("Staged patch:\ndiff --git"), std::string::npos);
    }
    if (user.starts_with("You write source control change request content.")) {
      ++pr_prompts;
      EXPECT_NE(user.find("Base branch: main\nHead branch: feature/"), std::string::npos);
      EXPECT_NE(user.find("## Summary"), std::string::npos);
    }
  }
  EXPECT_EQ(commit_prompts, 3);
  EXPECT_EQ(pr_prompts, 2);
}

}  // namespace
}  // namespace qc::agents
