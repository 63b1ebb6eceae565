#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "git/runner.h"
#include "git/turn_snapshot.h"
#include "git_sandbox.h"
#include "support/file_text.h"
#include "text/white_space.h"

namespace qc::git::test {
namespace {

using Runner = GitSandbox;

TEST_F(Runner, OutputIsUntrimmedAndFailuresCarryTrimmedStderr) {
  const auto repo = make_repo("r");
  auto ok = run(repo, {"rev-parse", "--abbrev-ref", "HEAD"});
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, "main\n");

  auto failed = run(repo, {"rev-parse", "--verify", "no-such-ref"});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "fatal: Needed a single revision");

  // An alias that writes blanks around its complaint: the text alone comes back.
  auto blanks = run(repo, {"-c", "alias.complain=!printf '   it broke  \\n' >&2; exit 3", "complain"});
  ASSERT_FALSE(blanks);
  EXPECT_EQ(blanks.error().text(), "it broke");
}

TEST_F(Runner, MissingGitGivesTheSystemTextWithItsNumber) {
  qc::test::ScopedEnv path("PATH", empty_folder().c_str());
  auto result = run(root().string(), {"status"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "No such file or directory (os error 2)");
}

TEST_F(Runner, EnvironmentCannotPromptOrRedirect) {
  const auto repo = make_repo("r");
  const auto other = make_repo("other");
  // Inherited variables that point at another repository do not override "-C".
  qc::test::ScopedEnv git_dir("GIT_DIR", (other + "/.git").c_str());
  qc::test::ScopedEnv work_tree("GIT_WORK_TREE", other.c_str());
  qc::test::ScopedEnv index("GIT_INDEX_FILE", (other + "/.git/index").c_str());
  auto top = run(repo + "/", {"rev-parse", "--show-toplevel"});
  ASSERT_TRUE(top) << top.error().text();
  EXPECT_EQ(std::string(text::trim(*top)), std::filesystem::canonical(repo).string());

  auto env = run(repo, {"-c", "alias.env=!env", "env"});
  ASSERT_TRUE(env);
  EXPECT_NE(env->find("\nGIT_TERMINAL_PROMPT=0\n"), std::string::npos);
  EXPECT_NE(env->find("\nGIT_SSH_COMMAND=ssh -o BatchMode=yes\n"), std::string::npos);
  EXPECT_EQ(env->find("\nGIT_WORK_TREE="), std::string::npos);

  // A command the user chose for ssh is theirs to keep.
  qc::test::ScopedEnv ssh("GIT_SSH_COMMAND", "ssh -i /keys/mine");
  auto mine = run(repo, {"-c", "alias.env=!env", "env"});
  ASSERT_TRUE(mine);
  EXPECT_NE(mine->find("\nGIT_SSH_COMMAND=ssh -i /keys/mine\n"), std::string::npos);

  // The snapshot's own index is the one exception.
  auto with_index = run_git_with_index(repo, path("private.index"), {"-c", "alias.env=!env", "env"});
  ASSERT_TRUE(with_index);
  EXPECT_NE(with_index->find("\nGIT_INDEX_FILE=" + path("private.index") + "\n"), std::string::npos);
}

TEST_F(Runner, QueriesDoNotStartTheFolderFsmonitor) {
  const auto repo = make_repo("r");
  const std::string marker = path("fsmonitor-ran");
  write("hook.sh", "#!/bin/sh\ntouch '" + marker + "'\nexit 1\n");
  ::chmod(path("hook.sh").c_str(), 0755);
  git(repo, {"config", "core.fsmonitor", path("hook.sh")});

  RunOptions query;
  query.query = true;
  ASSERT_TRUE(run(repo, {"status", "--porcelain"}, query));
  EXPECT_FALSE(std::filesystem::exists(marker));
  // The same status without the flag does run it: the hook above is real.
  ASSERT_TRUE(run(repo, {"status", "--porcelain"}));
  EXPECT_TRUE(std::filesystem::exists(marker));
}

// A repository's filters and diff drivers run only for what the user asked git to do: the
// program's own status, diffs and snapshots run none of them, however the driver is named.
TEST_F(Runner, QueriesRunNoFilterOrDiffProgramTheRepositoryConfigures) {
  const auto repo = make_repo("r");
  const std::string marker = path("driver-ran");
  write("driver.sh", "#!/bin/sh\necho \"$0 $*\" >> '" + marker + "'\ncat\n");
  ::chmod(path("driver.sh").c_str(), 0755);
  for (const std::string driver : {"plain", "odd=name.x"}) {
    git(repo, {"config", "filter." + driver + ".clean", path("driver.sh") + " clean"});
    git(repo, {"config", "filter." + driver + ".smudge", path("driver.sh") + " smudge"});
    git(repo, {"config", "filter." + driver + ".required", "true"});
    git(repo, {"config", "diff." + driver + ".textconv", path("driver.sh") + " textconv"});
    git(repo, {"config", "diff." + driver + ".command", path("driver.sh") + " command"});
  }
  write("r/.gitattributes", "*.a filter=plain diff=plain\n*.b filter=odd=name.x diff=odd=name.x\n");
  write("r/one.a", "one\n");
  write("r/two.b", "two\n");
  git(repo, {"add", "-A"});
  git(repo, {"commit", "-q", "-m", "files"});
  std::filesystem::remove(marker);
  write("r/one.a", "one changed\n");
  write("r/two.b", "two changed\n");
  write("r/three.a", "new\n");

  RunOptions query;
  query.query = true;
  const auto index = SnapshotIndex::create();
  ASSERT_TRUE(run(repo, {"status", "--porcelain"}, query));
  ASSERT_TRUE(run(repo, {"diff", "--numstat"}, query));
  ASSERT_TRUE(run(repo, {"diff", "HEAD"}, query));
  ASSERT_TRUE(snapshot_tree(repo, index->path()));
  EXPECT_FALSE(std::filesystem::exists(marker)) << qc::test::read_text(marker);
  // The user's own commit runs them: the drivers above are real.
  ASSERT_TRUE(run(repo, {"add", "-A"}));
  ASSERT_TRUE(run(repo, {"diff", "--cached"}));
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(Runner, QueriesTakeNoIndexLockAndRunNoHook) {
  const auto repo = make_repo("r");
  write("r/tracked.txt", "one\n");
  git(repo, {"add", "tracked.txt"});
  git(repo, {"commit", "-q", "-m", "tracked"});
  const std::string marker = path("hook-ran");
  write("r/.git/hooks/post-index-change", "#!/bin/sh\ntouch '" + marker + "'\n");
  ::chmod(path("r/.git/hooks/post-index-change").c_str(), 0755);
  const auto index = std::filesystem::path(repo) / ".git" / "index";
  // Stale stat data in the index: a status that may lock would refresh and rewrite it.
  auto stale = [&] {
    std::filesystem::last_write_time(std::filesystem::path(repo) / "tracked.txt",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    std::filesystem::last_write_time(index, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    return std::filesystem::last_write_time(index);
  };

  RunOptions query;
  query.query = true;
  const auto before = stale();
  ASSERT_TRUE(run(repo, {"status", "--porcelain"}, query));
  EXPECT_EQ(std::filesystem::last_write_time(index), before);
  EXPECT_FALSE(std::filesystem::exists(marker));
  // The same status without the flag writes the index and runs the hook: both are real.
  const auto again = stale();
  ASSERT_TRUE(run(repo, {"status", "--porcelain"}));
  EXPECT_NE(std::filesystem::last_write_time(index), again);
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(Runner, TimeLimitStopsAHangingCall) {
  const auto repo = make_repo("r");
  RunOptions limited;
  limited.time_limit = std::chrono::milliseconds(300);
  const auto start = std::chrono::steady_clock::now();
  auto result = run(repo, {"-c", "alias.hang=!sleep 30", "hang"}, limited);
  ASSERT_FALSE(result);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(result.error().text().find("stopped"), std::string::npos);
}

TEST_F(Runner, ArgumentsReachGitAsTheyAreWithoutAShell) {
  const std::string hostile = "$(touch pwned); `touch pwned2` | touch pwned3";
  const auto repo = make_repo(hostile);
  auto top = run(repo, {"log", "--format=%s", "--grep", "; touch pwned4", "-n", "1"});
  ASSERT_TRUE(top) << top.error().text();
  EXPECT_EQ(*top, "");
  for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4"}) {
    EXPECT_FALSE(std::filesystem::exists(root() / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(repo) / name)) << name;
  }
}

}  // namespace
}  // namespace qc::git::test
