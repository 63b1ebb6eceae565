#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "remote/host/folder_listing.h"
#include "support/temp_dir.h"

namespace qc::remote {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> names(const FolderListing& listing) {
  std::vector<std::string> out;
  for (const auto& f : listing.folders) out.push_back(f.name);
  return out;
}

TEST(ExpandUserPath, TildeOnlyBeforeASlashAndDotsFolded) {
  const fs::path home = "/home/ann";
  const struct {
    const char* typed;
    const char* want;
  } rows[] = {
      {"", "/home/ann"},
      {"~", "/home/ann"},
      {"~/src", "/home/ann/src"},
      {"~/../x", "/home/x"},
      {"~x", "/home/ann/~x"},
      {"~x/../y", "/home/ann/y"},
      {"src/./a/../b", "/home/ann/src/b"},
      {"/", "/"},
      {"/../..", "/"},
      {"/etc/", "/etc"},
  };
  for (const auto& row : rows) EXPECT_EQ(expand_user_path(row.typed, home), fs::path(row.want)) << row.typed;
}

class ListFolders : public ::testing::Test {
 protected:
  test::TempDir root;
  fs::path home = root.path() / "home";
  void SetUp() override { fs::create_directories(home); }
  void touch(const fs::path& p) { std::ofstream(p) << "x"; }
};

TEST_F(ListFolders, FoldersAndLinksToFoldersSortedByLowerCaseKeepingTheDirectoryOrderOfEquals) {
  const fs::path dir = home / "tree";
  fs::create_directories(dir);
  // The directory's own order decides between names equal when lower-cased: it is read first.
  for (const char* name : {"b", "A", "a", ".hidden", "repo"}) fs::create_directory(dir / name);
  fs::create_directory(dir / "repo" / ".git");
  touch(dir / "file.txt");
  fs::create_directory_symlink(dir / "b", dir / "link-to-dir");
  fs::create_symlink(dir / "file.txt", dir / "link-to-file");
  fs::create_symlink(dir / "nowhere", dir / "broken");

  const FolderListing listing = list_folders("~/tree", home);
  ASSERT_TRUE(listing.error.empty()) << listing.error;
  EXPECT_FALSE(listing.truncated);
  std::vector<std::string> raw;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() == "A" || e.path().filename() == "a") raw.push_back(e.path().filename());
  std::vector<std::string> want = {".hidden"};
  want.insert(want.end(), raw.begin(), raw.end());  // "A" and "a" in the directory's order
  want.insert(want.end(), {"b", "link-to-dir", "repo"});
  EXPECT_EQ(names(listing), want);
  for (const auto& f : listing.folders) EXPECT_EQ(f.git, f.name == "repo") << f.name;
}

TEST_F(ListFolders, PathsResolveAgainstHome) {
  fs::create_directories(root.path() / "x" / "inside");
  fs::create_directories(home / "~x" / "literal");
  fs::create_directories(home / "sub");
  EXPECT_EQ(names(list_folders("~/../x", home)), std::vector<std::string>{"inside"});
  EXPECT_EQ(names(list_folders("~x", home)), std::vector<std::string>{"literal"});
  EXPECT_EQ(names(list_folders("", home)), (std::vector<std::string>{"sub", "~x"}));
  const FolderListing top = list_folders("/", home);
  EXPECT_TRUE(top.error.empty());
  EXPECT_NE(std::find(top.folders.begin(), top.folders.end(), Folder{"tmp", false}), top.folders.end());
}

TEST_F(ListFolders, ManyFilesAreCountedAndCutAtTheLimit) {
  const fs::path dir = home / "many";
  fs::create_directories(dir);
  for (int i = 0; i < 25000; ++i) touch(dir / ("f" + std::to_string(i)));
  const FolderListing files = list_folders("~/many", home);
  EXPECT_TRUE(files.error.empty());
  EXPECT_TRUE(files.folders.empty());
  EXPECT_TRUE(files.truncated);

  const fs::path few = home / "few";
  fs::create_directories(few);
  for (int i = 0; i < 20000; ++i) touch(few / ("f" + std::to_string(i)));
  EXPECT_FALSE(list_folders("~/few", home).truncated);  // exactly the limit: all read

  const fs::path folders = home / "folders";
  for (int i = 0; i < 2001; ++i) fs::create_directories(folders / ("d" + std::to_string(i)));
  const FolderListing cut = list_folders("~/folders", home);
  EXPECT_EQ(cut.folders.size(), kListedFoldersMax);
  EXPECT_TRUE(cut.truncated);
}

TEST_F(ListFolders, FailuresAreWordedForTheUser) {
  touch(home / "plain");
  EXPECT_EQ(list_folders("~/missing", home).error, "No such folder.");
  EXPECT_EQ(list_folders("~/plain", home).error, "No such folder.");
  if (::geteuid() != 0) {  // root reads every folder
    fs::create_directories(home / "locked");
    ::chmod((home / "locked").c_str(), 0);
    EXPECT_EQ(list_folders("~/locked", home).error, "Can't read this folder: permission denied.");
    ::chmod((home / "locked").c_str(), 0700);
  }
}

}  // namespace
}  // namespace qc::remote
