// The tick's branch status over a real repository watched for changes: what is changed outside
// the program shows at the next refresh, and while nothing changes no git program runs (counted
// by a git on PATH that logs each run and hands it to the real one).
#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "origin_repo.h"
#include "workspace/workspace_git_actions.h"
#include "workspace/workspace_housekeeping.h"

namespace qc::test {
namespace {

std::string real_git() {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (std::size_t start = 0; start <= path.size();) {
    auto end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const auto candidate = std::filesystem::path(path.substr(start, end - start)) / "git";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "/usr/bin/git";
}

class BranchStatusWatch : public OriginRepoFixture {
 protected:
  std::filesystem::path bin = root.path() / "bin";
  std::filesystem::path log = root.path() / "git.log";
  std::optional<ScopedEnv> path_env;

  void SetUp() override {
    make_origin_repo();
    write_text(std::filesystem::path(repo) / ".gitignore", "build/\n");
    std::filesystem::create_directories(std::filesystem::path(repo) / "build/deep");
    write_text(std::filesystem::path(repo) / "build/deep/out.o", "x\n");
    git(repo, {"add", ".gitignore"});
    git(repo, {"commit", "-q", "-m", "ignore the build"});
    std::filesystem::create_directories(bin);
    write_text(bin / "git", "#!/bin/sh\necho \"$*\" >> '" + log.string() + "'\nexec '" + real_git() + "' \"$@\"\n");
    std::filesystem::permissions(bin / "git", std::filesystem::perms::owner_all);
    path_env.emplace("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str());
  }

  int git_runs() {
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }

  // The tick of full activity that comes 4 s after the last refresh, its git jobs done.
  void tick(Workspace& w) {
    QCoreApplication::processEvents();
    advance(std::chrono::seconds(4));
    w.housekeeping().tick();
    jobs.wait_idle();
  }

  std::unique_ptr<Workspace> started() {
    auto w = start(repo);
    tick(*w);
    EXPECT_TRUE(w->git_actions().repo_status());
    EXPECT_TRUE(w->git_actions().git_facts().count(repo));
    return w;
  }

  std::vector<std::string> changed_files(Workspace& w) {
    std::vector<std::string> paths;
    if (w.git_actions().repo_status())
      for (const auto& f : w.git_actions().repo_status()->second.files) paths.push_back(f.path);
    return paths;
  }
};

TEST_F(BranchStatusWatch, NoGitRunsWhileNothingChanges) {
  auto w = started();
  EXPECT_GT(w->git_actions().repository_watch().watch_count(), 0u);
  const int before = git_runs();
  for (int i = 0; i < 4; ++i) tick(*w);
  EXPECT_EQ(git_runs(), before) << "idle ticks asked git";

  // The window back in use refreshes at once only what changed: nothing.
  w->housekeeping().window_activated();
  tick(*w);
  // A build writing into an ignored folder changes nothing git shows.
  write_text(std::filesystem::path(repo) / "build/deep/out.o", "y\n");
  std::filesystem::create_directories(std::filesystem::path(repo) / "build/more");
  tick(*w);
  EXPECT_EQ(git_runs(), before);
  EXPECT_TRUE(changed_files(*w).empty());

  // A refresh the program asks for outright (after a git action) still asks git.
  w->git_actions().refresh_branch_status();
  jobs.wait_idle();
  EXPECT_GT(git_runs(), before);
}

TEST_F(BranchStatusWatch, ChangesMadeOutsideShowAtTheNextRefresh) {
  auto w = started();
  const auto file = [&](const std::string& rel) { return std::filesystem::path(repo) / rel; };
  const auto status = [&] { return w->git_actions().repo_status()->second; };
  const auto facts = [&] { return w->git_actions().git_facts().at(repo); };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> shown;
  };
  const std::vector<Case> cases = {
      {"an edit of a tracked file", [&] { write_text(file("README"), "r\nmore\n"); },
       [&] { return changed_files(*w) == std::vector<std::string>{"README"} && facts().added == 1; }},
      {"a new untracked file in a new folder", [&] { write_text(file("src/deep/new.txt"), "a\nb\n"); },
       [&] { return changed_files(*w).size() == 2 && facts().added == 3; }},
      {"an edit inside the folder made since", [&] { write_text(file("src/deep/new.txt"), "a\nb\nc\nd\n"); },
       [&] { return facts().added == 5; }},
      {"a commit", [&] {
         git(repo, {"add", "-A"});
         git(repo, {"commit", "-q", "-m", "second"});
       },
       [&] { return changed_files(*w).empty() && status().ahead == 2 && facts().added == 0; }},
      {"a new branch checked out", [&] { git(repo, {"switch", "-q", "-c", "topic"}); },
       [&] { return status().branch == "topic" && facts().branch == "topic" && facts().branches.size() == 2; }},
      {"a checkout back", [&] { git(repo, {"switch", "-q", "main"}); },
       [&] { return status().branch == "main" && facts().branch == "main"; }},
      {"a branch deleted", [&] { git(repo, {"branch", "-q", "-D", "topic"}); },
       [&] { return facts().branches == std::vector<std::string>{"main"}; }},
      {"a push moving the remote ref", [&] {
         git(repo, {"push", "-q", "origin", "main"});
       },
       [&] { return status().ahead == 0; }},
      {"a removed file", [&] { std::filesystem::remove(file("README")); },
       [&] { return changed_files(*w) == std::vector<std::string>{"README"}; }},
  };
  for (const auto& c : cases) {
    c.change();
    tick(*w);
    EXPECT_TRUE(c.shown()) << c.what;
  }
}

}  // namespace
}  // namespace qc::test
