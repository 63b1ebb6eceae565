// The repository watch over real repositories: which changes make a folder count as changed,
// worktrees whose ".git" is a file, and the folders it cannot vouch for.
#include <QCoreApplication>

#include "git/repository_watch.h"
#include "git_sandbox.h"

namespace qc::git::test {
namespace {

class RepositoryWatchTest : public GitSandbox {
 protected:
  // Reads what the kernel has queued, as the event loop does.
  void settle() { QCoreApplication::processEvents(); }
  // A read of the folder as the branch status makes it: marked, then armed in its job.
  void read_folder(RepositoryWatch& w, const std::string& folder) {
    w.reading(folder);
    w.arm()(folder);
    settle();
  }
};

TEST_F(RepositoryWatchTest, OnlyWhatGitShowsCountsAsAChange) {
  const std::string repo = make_repo("r");
  write("r/.gitignore", "build/\n");
  write("r/build/deep/x.o", "x");
  write("r/src/a.txt", "a\n");
  git(repo, {"add", "-A"});
  git(repo, {"commit", "-q", "-m", "two"});
  RepositoryWatch w;
  EXPECT_TRUE(w.changed(repo)) << "never read";
  read_folder(w, repo);
  EXPECT_FALSE(w.changed(repo));

  struct Case {
    const char* what;
    std::function<void()> change;
    bool counts;
  };
  const std::vector<Case> cases = {
      {"a file written in an ignored folder", [&] { write("r/build/deep/x.o", "y"); }, false},
      {"a file read", [&] { (void)read("r/src/a.txt"); }, false},
      {"git status asked by the program", [&] { git(repo, {"--no-optional-locks", "status"}); }, false},
      {"an edit of a tracked file", [&] { write("r/src/a.txt", "b\n"); }, true},
      {"a file in a folder made since the last read", [&] { write("r/src/new/b.txt", "b\n"); }, true},
      {"an edit inside that folder", [&] { write("r/src/new/b.txt", "c\n"); }, true},
      {"a staged file", [&] { git(repo, {"add", "src"}); }, true},
      {"a commit", [&] { git(repo, {"commit", "-q", "-m", "three"}); }, true},
      {"a new branch", [&] { git(repo, {"branch", "side/x"}); }, true},
      {"a ref in a folder made since", [&] { git(repo, {"branch", "side/y"}); }, true},
      {"a checkout", [&] { git(repo, {"switch", "-q", "side/y"}); }, true},
      {"the ignore rules", [&] { write("r/.gitignore", "other/\n"); }, true},
      {"a file in the folder no longer ignored", [&] { write("r/build/deep/x.o", "z"); }, true},
      {"packed refs", [&] { git(repo, {"pack-refs", "--all"}); }, true},
      {"a remote added", [&] { git(repo, {"remote", "add", "origin", path("nowhere")}); }, true},
  };
  for (const auto& c : cases) {
    c.change();
    settle();
    EXPECT_EQ(w.changed(repo), c.counts) << c.what;
    read_folder(w, repo);
    EXPECT_FALSE(w.changed(repo)) << "after " << c.what;
  }
}

TEST_F(RepositoryWatchTest, ALinkedWorktreeIsWatchedThroughItsOwnGitFolder) {
  const std::string repo = make_repo("r");
  git(repo, {"worktree", "add", "-q", "-b", "wt", path("wt")});
  const std::string wt = path("wt");
  RepositoryWatch w;
  read_folder(w, wt);
  read_folder(w, repo);
  EXPECT_FALSE(w.changed(wt));
  git(wt, {"switch", "-q", "--detach"});  // the worktree's own HEAD
  settle();
  EXPECT_TRUE(w.changed(wt));
  EXPECT_FALSE(w.changed(repo));
  read_folder(w, wt);
  write("wt/README", "edited\n");
  settle();
  EXPECT_TRUE(w.changed(wt));
  EXPECT_FALSE(w.changed(repo));
  read_folder(w, wt);
  write("r/README", "edited\n");
  settle();
  EXPECT_FALSE(w.changed(wt));
  EXPECT_TRUE(w.changed(repo));
}

TEST_F(RepositoryWatchTest, FoldersItCannotVouchForAlwaysCountAsChanged) {
  const std::string repo = make_repo("r");
  for (const char* d : {"a", "b", "c", "d"}) std::filesystem::create_directories(path(std::string("r/") + d));
  const std::string plain = path("plain");
  std::filesystem::create_directories(plain);
  RepositoryWatch small(3);
  read_folder(small, repo);
  read_folder(small, plain);
  EXPECT_TRUE(small.changed(repo)) << "a tree past the watch budget";
  EXPECT_TRUE(small.changed(plain)) << "a folder outside git";
  EXPECT_EQ(small.watch_count(), 0u);

  RepositoryWatch w;
  read_folder(w, repo);
  EXPECT_FALSE(w.changed(repo));
  EXPECT_GT(w.watch_count(), 4u);
  w.keep_only({});
  EXPECT_EQ(w.watch_count(), 0u);
  EXPECT_TRUE(w.changed(repo));
}

}  // namespace
}  // namespace qc::git::test
