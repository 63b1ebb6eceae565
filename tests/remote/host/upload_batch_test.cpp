#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "remote/host/upload_batch.h"
#include "support/temp_dir.h"

namespace qc::remote {
namespace {
namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(SaveUploads, EachMessageGetsAPrivateFolderOfItsOwn) {
  test::TempDir data;
  // Two messages at once: the same process and, most likely, the same millisecond.
  const auto first = save_uploads({{"a.txt", "Zmlyc3Q="}}, data.path());
  const auto second = save_uploads({{"a.txt", "c2Vjb25k"}}, data.path());
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0].parent_path(), second[0].parent_path());
  EXPECT_EQ(first[0].parent_path().parent_path(), data.path() / "uploads");
  EXPECT_EQ(read(first[0]), "first");
  EXPECT_EQ(read(second[0]), "second");
  EXPECT_EQ(mode_of(first[0].parent_path()), 0700u);
  EXPECT_EQ(mode_of(first[0]), 0600u);
}

TEST(SaveUploads, NamesAndDataThatCannotBeUsedAreLeftOut) {
  test::TempDir data;
  const auto paths = save_uploads(
      {
          {"shot.png", "b25l"},          // "one"
          {"../../evil.sh", "ZXZpbA=="}, // its last component only
          {"..", "eA=="},                 // no file name
          {"", "eA=="},                   // no file name
          {"dir/", "eA=="},               // no file name
          {"bad.txt", "not base64!"},     // not base64
          {"short.txt", "eA"},            // not padded
          {"shot.png", "dHdv"},           // "two": kept beside the first
          {"shot.png", "dGhyZWU="},       // "three"
          {"notes", "Zm91cg=="},
          {"notes", "Zml2ZQ=="},
      },
      data.path());
  ASSERT_EQ(paths.size(), 6u);
  std::vector<std::string> names;
  for (const auto& p : paths) names.push_back(p.filename());
  EXPECT_EQ(names, (std::vector<std::string>{"shot.png", "evil.sh", "shot (2).png", "shot (3).png", "notes",
                                             "notes (2)"}));
  EXPECT_EQ(read(paths[0]), "one");
  EXPECT_EQ(read(paths[2]), "two");
  EXPECT_EQ(read(paths[3]), "three");
  EXPECT_EQ(read(paths[5]), "five");
  for (const auto& p : paths) EXPECT_EQ(p.parent_path(), paths[0].parent_path());
  EXPECT_FALSE(fs::exists(data.path() / "evil.sh"));
  EXPECT_FALSE(fs::exists(data.path().parent_path() / "evil.sh"));
}

TEST(SaveUploads, NothingIsMadeWithoutUploadsOrDataFolder) {
  test::TempDir data;
  EXPECT_TRUE(save_uploads({}, data.path()).empty());
  EXPECT_FALSE(fs::exists(data.path() / "uploads"));
  EXPECT_TRUE(save_uploads({{"a", "eA=="}}, std::nullopt).empty());
  // A data folder that is a file: no batch folder can be made.
  std::ofstream(data.path() / "file") << "x";
  EXPECT_TRUE(save_uploads({{"a", "eA=="}}, data.path() / "file").empty());
}

}  // namespace
}  // namespace qc::remote
