#include <sys/stat.h>

#include <filesystem>

#include "git/turn_snapshot.h"
#include "git_sandbox.h"

namespace qc::git::test {
namespace {

using Snapshot = GitSandbox;

// Every file under .git that the user's state lives in: the index, HEAD and the refs.
std::map<std::string, std::string> user_state(const std::string& repo) {
  std::map<std::string, std::string> files;
  const std::filesystem::path git = std::filesystem::path(repo) / ".git";
  for (const char* name : {"index", "HEAD", "packed-refs"}) files[name] = qc::test::read_text(git / name);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(git / "refs")) {
    if (entry.is_regular_file()) files[entry.path().string()] = qc::test::read_text(entry.path());
  }
  return files;
}

const FileChange* find(const TurnChanges& changes, const std::string& path) {
  for (const auto& f : changes.files) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

TEST_F(Snapshot, CountsATurnWithoutTouchingTheUserState) {
  const auto repo = make_repo("r");
  const std::string tab = "with\ttab", newline = "new\nline", upper = "Zed", lower = "alpha";
  write("r/text", "1\n2\n3\n");
  write("r/bin", std::string("\0\1\2", 3));
  write("r/doomed", "a\nb\n");
  write("r/" + lower, "x\n");
  git(repo, {"add", "."});
  git(repo, {"commit", "-q", "-m", "files"});
  write("r/staged-by-user", "s\n");
  git(repo, {"add", "staged-by-user"});
  write("r/.gitignore", "ignored\n");
  const auto before = user_state(repo);

  auto index = SnapshotIndex::create();
  auto base = snapshot_tree(repo, index->path());
  ASSERT_TRUE(base);
  write("r/text", "1\nTWO\n3\n4\n");
  write("r/bin", std::string("\0\1\3", 3));
  std::filesystem::remove(path("r/doomed"));
  write("r/" + tab, "t\n");
  write("r/" + newline, "n\nn\n");
  write("r/" + upper, "z\n");
  write("r/ignored", "never\n");
  auto head = snapshot_tree(path("r"), index->path());
  ASSERT_TRUE(head);
  auto changes = diff_tree_numstat(repo, *base, *head);
  ASSERT_TRUE(changes);

  EXPECT_EQ(user_state(repo), before);
  EXPECT_EQ(changes->base, *base);
  using Counts = std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>>;
  auto counts = [&](const std::string& p) {
    auto f = find(*changes, p);
    return f ? Counts{f->added, f->removed} : Counts{99, 99};
  };
  EXPECT_EQ(counts("text"), Counts(2, 1));
  EXPECT_EQ(counts("bin"), Counts(std::nullopt, std::nullopt));
  EXPECT_EQ(counts("doomed"), Counts(0, 2));
  EXPECT_EQ(counts(tab), Counts(1, 0));
  EXPECT_EQ(counts(newline), Counts(2, 0));
  EXPECT_EQ(find(*changes, "ignored"), nullptr);
  EXPECT_EQ(find(*changes, "staged-by-user"), nullptr);  // already in the base snapshot
  // Byte order: upper case before lower case.
  std::vector<std::string> order;
  for (const auto& f : changes->files) order.push_back(f.path);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_LT(std::find(order.begin(), order.end(), upper), std::find(order.begin(), order.end(), "bin"));

  // A second turn counts only against its own start.
  auto next = snapshot_tree(repo, index->path());
  write("r/text", "1\nTWO\n3\n4\n5\n");
  auto after = snapshot_tree(repo, index->path());
  auto second = diff_tree_numstat(repo, *next, *after);
  ASSERT_TRUE(second);
  ASSERT_EQ(second->files.size(), 1u);
  EXPECT_EQ(second->files[0], (FileChange{"text", 1, 0}));
}

TEST_F(Snapshot, NothingOutsideARepositoryAndAnUnchangedTurnIsEmpty) {
  std::filesystem::create_directories(path("plain"));
  auto index = SnapshotIndex::create();
  EXPECT_FALSE(snapshot_tree(path("plain"), index->path()));
  const auto repo = make_repo("r");
  auto a = snapshot_tree(repo, index->path());
  auto b = snapshot_tree(repo, index->path());
  ASSERT_TRUE(a && b);
  auto changes = diff_tree_numstat(repo, *a, *b);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(changes->files.empty());
}

TEST_F(Snapshot, PrivateIndexFolderIsTheUsersAndGoesWithTheSession) {
  std::filesystem::create_directories(path("runtime"));
  qc::test::ScopedEnv runtime("XDG_RUNTIME_DIR", path("runtime").c_str());
  const auto repo = make_repo("r");
  std::string folder;
  {
    auto first = SnapshotIndex::create();
    auto second = SnapshotIndex::create();
    folder = first->folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(first->path(), second->path());
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), path("runtime"));
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    ASSERT_TRUE(snapshot_tree(repo, first->path()));
    EXPECT_TRUE(std::filesystem::exists(first->path()));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(Snapshot, AnIndexPathThatIsALinkIsNotFollowed) {
  const auto repo = make_repo("r");
  auto index = SnapshotIndex::create();
  write("victim", "keep me\n");
  std::filesystem::create_symlink(path("victim"), index->path());
  snapshot_tree(repo, index->path());
  EXPECT_EQ(read("victim"), "keep me\n");
}

}  // namespace
}  // namespace qc::git::test
