#include "workspace/workspace_paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"
#include "workspace/workspace_utils.h"

namespace qc {
namespace {

using test::TempDir;

void make_file(const std::filesystem::path& p, mode_t mode) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << "#!/bin/sh\n";
  ::chmod(p.c_str(), mode);
}

TEST(SamePath, ByComponents) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"/a//b/", "/a/b", true}, {"/a/./b", "/a/b", true}, {"/a/../b", "/b", false}, {"./a", "a", false},
      {"/x/y/", "/x/y", true},  {"x", "/x", false},       {"/", "//", true},        {"/A", "/a", false},
      {"./", ".", true},        {"a/./", "a", true},
  };
  for (const Case& c : cases) EXPECT_EQ(same_path(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(FindOnPath, FoldersFirstThenNames) {
  TempDir dir;
  const auto first = dir / "first";
  const auto second = dir / "second";
  make_file(first / "paplay", 0755);
  make_file(second / "pw-play", 0755);
  const std::string path = first.string() + ":" + second.string();
  EXPECT_EQ(find_on_path({"pw-play", "paplay"}, path), first / "paplay");
  EXPECT_EQ(find_on_path({"pw-play"}, path), second / "pw-play");
  EXPECT_EQ(find_on_path({"pw-play"}, std::nullopt), std::nullopt);
  EXPECT_EQ(find_on_path({"nothing"}, path), std::nullopt);
}

TEST(FindOnPath, SkipsWhatWouldNotRun) {
  TempDir dir;
  const auto bin = dir / "bin";
  make_file(bin / "plain", 0644);                     // no execute bit
  std::filesystem::create_directories(bin / "tool");  // a folder of that name
  make_file(dir / "later" / "tool", 0755);
  make_file(dir / "later" / "plain", 0755);
  // Empty and relative entries would run whatever lies in the current folder: never tried.
  make_file(std::filesystem::current_path() / "qc-cwd-tool", 0755);
  const std::string path = "::relative:" + bin.string() + ":" + (dir / "later").string();
  EXPECT_EQ(find_on_path({"tool"}, path), dir / "later" / "tool");
  EXPECT_EQ(find_on_path({"plain"}, path), dir / "later" / "plain");
  EXPECT_EQ(find_on_path({"qc-cwd-tool"}, path), std::nullopt);
  EXPECT_EQ(find_on_path({"../later/tool"}, bin.string()), std::nullopt);  // a name, never a path
  std::filesystem::remove(std::filesystem::current_path() / "qc-cwd-tool");
}

TEST(ScratchDir, MadePrivateOnDemand) {
  TempDir dir;
  EXPECT_EQ(scratch_dir(std::nullopt), std::nullopt);
  const auto data = dir / "data" / "quorline-code";
  const auto scratch = scratch_dir(data);
  ASSERT_EQ(scratch, data / "scratch");
  struct stat st {};
  ASSERT_EQ(::stat(scratch->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Removed while running, it comes back at the next call.
  std::filesystem::remove(*scratch);
  EXPECT_EQ(scratch_dir(data), data / "scratch");
  // A plain file of that name: none.
  const auto other = dir / "other";
  make_file(other / "scratch", 0644);
  EXPECT_EQ(scratch_dir(other), std::nullopt);
}

TEST(ThreadSearch, TitleThenProjectIgnoringCase) {
  EXPECT_TRUE(thread_matches_search("", "anything", "p"));
  EXPECT_TRUE(thread_matches_search("login", "Fix LOGIN flow", "app"));
  EXPECT_TRUE(thread_matches_search("backend", "Fix login", "Backend-API"));
  EXPECT_TRUE(thread_matches_search("\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89 plans", "p"));
  EXPECT_FALSE(thread_matches_search("zzz", "Fix login", "app"));
}

TEST(PrPass, OnlyUnsettledThreadsWithWorktrees) {
  const Worktree wt{"/w/root", "feature", "/w/repo"};
  EXPECT_EQ(pr_pass_target(std::nullopt, false), std::nullopt);
  EXPECT_EQ(pr_pass_target(wt, true), std::nullopt);
  const auto t = pr_pass_target(wt, false);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->repo, "/w/repo");
  EXPECT_EQ(t->branch, "feature");
}

TEST(Monogram, FirstLettersOfTwoWordsOrTwoOfOne) {
  const std::pair<const char*, const char*> names[] = {
      {"my-app", "MA"}, {"api", "AP"}, {"web 2", "WE"}, {"x", "X"}, {"--", "?"}, {"", "?"},
      {"ßeta", "SSE"},  {"é", "É"},    {"Project 42", "PR"}, {"a b c", "AB"},
  };
  for (auto [name, monogram] : names) EXPECT_EQ(initials(name), monogram) << name;
}

TEST(StableHash, FixedAcrossCallsAndTexts) {
  EXPECT_EQ(stable_str_hash("app"), stable_str_hash(std::string("app")));
  EXPECT_NE(stable_str_hash(""), stable_str_hash(std::string_view("\xff", 1)));  // the 0xFF is appended
  // Badge colours follow these numbers from run to run: CPython's bytes hash with
  // PYTHONHASHSEED=0 (SipHash-1-3, zero keys) of the text and 0xFF gives the same.
  EXPECT_EQ(stable_str_hash("app"), 17052876038874293679ull);
  EXPECT_EQ(stable_str_hash(""), 3476900567878811119ull);
  EXPECT_EQ(stable_str_hash("my-app"), 2205835196080054367ull);
}

}  // namespace
}  // namespace qc
