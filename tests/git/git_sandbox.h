#pragma once
// Real repositories in a throwaway folder, with git cut off from the machine's own config: a
// home of its own, a global config written here and no system config.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "git/runner.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qc::git::test {

class GitSandbox : public ::testing::Test {
 protected:
  GitSandbox()
      : home_env_("HOME", (tmp_.path() / "home").c_str()),
        global_env_("GIT_CONFIG_GLOBAL", (tmp_.path() / "home/.gitconfig").c_str()),
        nosystem_env_("GIT_CONFIG_NOSYSTEM", "1"),
        xdg_env_("XDG_CONFIG_HOME", (tmp_.path() / "home/.config").c_str()),
        git_dir_env_("GIT_DIR", nullptr),
        work_tree_env_("GIT_WORK_TREE", nullptr),
        index_env_("GIT_INDEX_FILE", nullptr) {
    qc::test::write_text(tmp_.path() / "home/.gitconfig",
                         "[user]\n\tname = Tester\n\temail = tester@example.invalid\n"
                         "[init]\n\tdefaultBranch = main\n"
                         "[protocol \"file\"]\n\tallow = always\n");
  }

  std::filesystem::path root() const { return tmp_.path(); }
  std::string path(const std::string& rel) const { return (tmp_.path() / rel).string(); }

  // Runs git and fails the test when it fails; its output otherwise.
  std::string git(const std::string& dir, const std::vector<std::string>& args) {
    auto result = run(dir, args);
    EXPECT_TRUE(result) << "git " << (args.empty() ? "" : args[0]) << " in " << dir << ": " << result.error().text();
    return result ? *result : std::string();
  }

  // A folder with nothing in it, for a PATH without git.
  std::string empty_folder() {
    std::filesystem::create_directories(path("empty"));
    return path("empty");
  }

  void write(const std::string& rel, const std::string& bytes) { qc::test::write_text(tmp_.path() / rel, bytes); }
  std::string read(const std::string& rel) { return qc::test::read_text(tmp_.path() / rel); }

  // A repository at `rel` with one commit of `README` on main.
  std::string make_repo(const std::string& rel) {
    const std::string dir = path(rel);
    std::filesystem::create_directories(dir);
    git(dir, {"init", "-q"});
    write(rel + "/README", "hello\n");
    git(dir, {"add", "README"});
    git(dir, {"commit", "-q", "-m", "first"});
    return dir;
  }

  // A bare repository at `origin_rel` that the repository at `repo_dir` knows as origin, with
  // main pushed and origin/HEAD set.
  std::string add_origin(const std::string& repo_dir, const std::string& origin_rel) {
    const std::string bare = path(origin_rel);
    git(root().string(), {"init", "-q", "--bare", bare});
    git(repo_dir, {"remote", "add", "origin", bare});
    git(repo_dir, {"push", "-q", "-u", "origin", "main"});
    git(repo_dir, {"remote", "set-head", "origin", "main"});
    return bare;
  }

 private:
  qc::test::TempDir tmp_;
  qc::test::ScopedEnv home_env_, global_env_, nosystem_env_, xdg_env_, git_dir_env_, work_tree_env_, index_env_;
};

}  // namespace qc::git::test
