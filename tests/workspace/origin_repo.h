#pragma once
// A workspace fixture's repository with one commit on "main" pushed to a bare origin, and git cut
// off from the machine's own config.

#include <filesystem>
#include <string>
#include <vector>

#include "git/runner.h"
#include "text/white_space.h"
#include "workspace_fixture.h"

namespace qc::test {

class OriginRepoFixture : public WorkspaceFixture {
 protected:
  ScopedEnv home{"HOME", (root.path() / "home").c_str()};
  ScopedEnv global{"GIT_CONFIG_GLOBAL", (root.path() / "home/.gitconfig").c_str()};
  ScopedEnv nosystem{"GIT_CONFIG_NOSYSTEM", "1"};
  std::string repo = (root.path() / "repo").string();
  std::string origin = (root.path() / "origin.git").string();

  // Runs git and fails the test when it fails; its trimmed output otherwise.
  std::string git(const std::string& dir, std::vector<std::string> args) {
    auto r = git::run(dir, args);
    EXPECT_TRUE(r) << args[0] << ": " << r.error().text();
    return r ? std::string(text::trim(*r)) : std::string();
  }

  void make_origin_repo() {
    write_text(root.path() / "home/.gitconfig",
               "[user]\n\tname = T\n\temail = t@example.invalid\n[init]\n\tdefaultBranch = main\n");
    std::filesystem::create_directories(repo);
    git(repo, {"init", "-q"});
    write_text(std::filesystem::path(repo) / "README", "r\n");
    git(repo, {"add", "README"});
    git(repo, {"commit", "-q", "-m", "first"});
    git(root.path().string(), {"init", "-q", "--bare", origin});
    git(repo, {"remote", "add", "origin", origin});
    git(repo, {"push", "-q", "-u", "origin", "main"});
    git(repo, {"remote", "set-head", "origin", "main"});
  }
};

}  // namespace qc::test
