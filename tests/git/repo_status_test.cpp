#include <filesystem>
#include <optional>

#include "git/repo_status.h"
#include "git_sandbox.h"

namespace qc::git::test {
namespace {

using Status = GitSandbox;

const FileChange* find(const RepoStatus& status, const std::string& path) {
  for (const auto& f : status.files) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

using Counts = std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>>;
Counts counts(const FileChange* f) { return f ? Counts{f->added, f->removed} : Counts{}; }
const Counts kUnknown{std::nullopt, std::nullopt};

TEST_F(Status, NoneOutsideARepositoryOrWithoutGit) {
  std::filesystem::create_directories(path("plain"));
  EXPECT_FALSE(repo_status(path("plain")));
  const auto repo = make_repo("r");
  qc::test::ScopedEnv no_git("PATH", empty_folder().c_str());
  EXPECT_FALSE(repo_status(repo));
}

TEST_F(Status, ChangedFilesWithTheirCountsAndHostileNames) {
  const auto repo = make_repo("r");
  write("r/tracked", "one\ntwo\nthree\n");
  write("r/old name", "a\nb\nc\nd\n");
  write("r/bin", std::string("x\0y", 3));
  git(repo, {"add", "."});
  git(repo, {"commit", "-q", "-m", "more"});

  write("r/tracked", "one\nTWO\nthree\nfour\n");  // +2 -1
  git(repo, {"mv", "old name", "new name"});      // staged rename, content kept
  write("r/bin", std::string("x\0z", 3));         // binary: counts unknown
  write("r/two lines", "a\nb");                   // untracked: 1 added
  write("r/nul", std::string("a\n\0", 3));        // untracked with NUL: unknown
  write("r/exact", std::string(1048576, 'a'));    // exactly 1 MiB: read
  write("r/over", std::string(1048577, '\n'));    // one byte more: unknown
  const std::string tab = "tab\there", newline = "new\nline", accents = "\xC3\xBCn\xC3\xAF", dash = "-dash";
  for (const auto& name : {tab, newline, accents, dash}) write("r/" + name, "1\n2\n");
  git(repo, {"add", "--", tab, newline, accents, dash});
  write("r/" + tab, "1\n2\n3\n");  // staged and then changed again: counted against HEAD

  auto status = repo_status(repo);
  ASSERT_TRUE(status);
  EXPECT_EQ(counts(find(*status, "tracked")), Counts(2, 1));
  EXPECT_EQ(counts(find(*status, "new name")), Counts(0, 0));
  EXPECT_EQ(find(*status, "old name"), nullptr);
  EXPECT_EQ(counts(find(*status, "bin")), kUnknown);
  ASSERT_NE(find(*status, "bin"), nullptr);
  EXPECT_EQ(counts(find(*status, "two lines")), Counts(1, 0));
  EXPECT_EQ(counts(find(*status, "nul")), kUnknown);
  EXPECT_EQ(counts(find(*status, "exact")), Counts(0, 0));
  EXPECT_EQ(counts(find(*status, "over")), kUnknown);
  EXPECT_EQ(counts(find(*status, tab)), Counts(3, 0));
  EXPECT_EQ(counts(find(*status, newline)), Counts(2, 0));
  EXPECT_EQ(counts(find(*status, accents)), Counts(2, 0));
  EXPECT_EQ(counts(find(*status, dash)), Counts(2, 0));
  EXPECT_EQ(status->files.size(), 11u);
  EXPECT_EQ(status->branch, "main");
  EXPECT_EQ(status->default_branch, "main");
  EXPECT_FALSE(status->has_origin);
  EXPECT_FALSE(status->upstream);
  EXPECT_EQ(status->ahead_of_default, 0u);
}

TEST_F(Status, RenameFoundInTheWorkTreeColumn) {
  const auto repo = make_repo("r");
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\n";
  write("r/big", lines);
  git(repo, {"add", "big"});
  git(repo, {"commit", "-q", "-m", "big"});
  std::filesystem::rename(path("r/big"), path("r/big2"));
  git(repo, {"add", "-N", "big2"});
  auto status = repo_status(repo);
  ASSERT_TRUE(status);
  ASSERT_EQ(status->files.size(), 1u);
  EXPECT_EQ(status->files[0].path, "big2");
  EXPECT_EQ(counts(&status->files[0]), Counts(0, 0));
}

TEST_F(Status, ProjectInASubfolderReadsFilesFromTheTop) {
  const auto repo = make_repo("r");
  write("r/sub/inner", "x\n");
  write("r/elsewhere/untracked", "1\n2\n3\n");
  auto status = repo_status(path("r/sub"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->top_level, std::filesystem::canonical(repo).string());
  EXPECT_EQ(counts(find(*status, "elsewhere/untracked")), Counts(3, 0));
  EXPECT_EQ(counts(find(*status, "sub/inner")), Counts(1, 0));
}

TEST_F(Status, UserConfigDoesNotChangeThePaths) {
  const auto repo = make_repo("r");
  write("r/sub/f", "a\n");
  git(repo, {"add", "."});
  git(repo, {"commit", "-q", "-m", "sub"});
  write("r/sub/f", "a\nb\n");
  git(repo, {"config", "diff.relative", "true"});
  git(repo, {"config", "status.relativePaths", "true"});
  auto status = repo_status(path("r/sub"));
  ASSERT_TRUE(status);
  EXPECT_EQ(counts(find(*status, "sub/f")), Counts(1, 0));
}

TEST_F(Status, NoCommitsYet) {
  std::filesystem::create_directories(path("fresh"));
  git(path("fresh"), {"init", "-q", "-b", "trunk"});
  write("fresh/a", "1\n2\n");
  git(path("fresh"), {"add", "a"});
  write("fresh/b", "1\n");
  auto status = repo_status(path("fresh"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->branch, "trunk");
  EXPECT_EQ(counts(find(*status, "a")), Counts(2, 0));
  EXPECT_EQ(counts(find(*status, "b")), Counts(1, 0));
  EXPECT_FALSE(status->default_branch);
  EXPECT_EQ(status->ahead_of_default, 0u);
}

TEST_F(Status, UpstreamOriginAndDefaultBranch) {
  const auto repo = make_repo("r");
  add_origin(repo, "origin.git");
  // One commit here, one on origin only.
  write("r/mine", "m\n");
  git(repo, {"add", "mine"});
  git(repo, {"commit", "-q", "-m", "mine"});
  git(root().string(), {"clone", "-q", path("origin.git"), path("other")});
  write("other/theirs", "t\n");
  git(path("other"), {"add", "theirs"});
  git(path("other"), {"commit", "-q", "-m", "theirs"});
  git(path("other"), {"push", "-q", "origin", "main"});
  git(repo, {"fetch", "-q", "origin"});

  auto status = repo_status(repo);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->has_origin);
  EXPECT_EQ(status->upstream, "origin/main");
  EXPECT_EQ(status->ahead, 1u);
  EXPECT_EQ(status->behind, 1u);
  EXPECT_EQ(status->default_branch, "main");
  EXPECT_EQ(status->ahead_of_default, 1u);  // against origin/main

  // origin/HEAD naming develop wins; its origin copy is missing, so the local branch counts.
  git(repo, {"branch", "develop", "HEAD~1"});
  git(repo, {"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/develop"});
  status = repo_status(repo);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->default_branch, "develop");
  EXPECT_EQ(status->ahead_of_default, 1u);
}

TEST_F(Status, DefaultBranchFallbacksAndDetachedHead) {
  const auto repo = make_repo("r");
  git(repo, {"branch", "-m", "master"});
  git(repo, {"checkout", "-q", "--detach"});
  auto status = repo_status(repo);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->branch);
  EXPECT_EQ(status->default_branch, "master");

  git(repo, {"branch", "-m", "master", "trunk"});
  status = repo_status(repo);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->default_branch);
  EXPECT_EQ(status->ahead_of_default, 0u);
}

TEST(StatusParsing, PorcelainAndNumstatRows) {
  using namespace std::string_literals;
  const std::string oid(40, 'a');
  auto parsed = parse_porcelain_v2("# branch.oid " + oid + "\0# branch.head feature x\0"s +
                                   "# branch.upstream origin/f\0# branch.ab +2 -5\0"s +
                                   "2 R. N... 100644 100644 100644 " + oid + " " + oid + " R100 new\0old\0"s +
                                   "1 .M N... 100644 100644 100644 " + oid + " " + oid + " x\0"s +
                                   "u UU N... 100644 100644 100644 100644 " + oid + " " + oid + " " + oid +
                                   " both ways\0? y z\0! ignored\0"s);
  EXPECT_TRUE(parsed.has_head);
  EXPECT_EQ(parsed.branch, "feature x");
  EXPECT_EQ(parsed.upstream, "origin/f");
  EXPECT_EQ(parsed.ahead, 2u);
  EXPECT_EQ(parsed.behind, 5u);
  auto& files = parsed.files;
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].path, "new");
  EXPECT_EQ(files[2].path, "both ways");
  EXPECT_EQ(files[3].path, "y z");
  files.erase(files.begin() + 2);
  apply_numstat_z(
      "+3\t4\tx\0-\t-\ty\0"
      "1\t2\t\0old\0new\0"s,
      files);
  EXPECT_EQ(files[0].added, 1u);
  EXPECT_EQ(files[0].removed, 2u);
  EXPECT_EQ(files[1].added, 3u);
  EXPECT_FALSE(files[2].added);

  // A gone upstream has no counts and is not followed; an unborn branch has no HEAD.
  auto unborn = parse_porcelain_v2("# branch.oid (initial)\0# branch.head main\0# branch.upstream origin/gone\0"s);
  EXPECT_FALSE(unborn.has_head);
  EXPECT_EQ(unborn.branch, "main");
  EXPECT_FALSE(unborn.upstream);
  EXPECT_FALSE(parse_porcelain_v2("# branch.oid " + oid + "\0# branch.head (detached)\0"s).branch);
}

}  // namespace
}  // namespace qc::git::test
