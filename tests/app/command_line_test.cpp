#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "main/command_line.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> take(std::vector<std::string> args) {
  std::vector<const char*> argv{"quorline-code"};
  for (auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return qc::project_path_from_args(int(argv.size() - 1), argv.data());
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    real_ = fs::canonical(dir_.path());
    fs::create_directories(real_ / "proj" / "sub");
    fs::create_symlink(real_ / "proj", real_ / "link");
    fs::current_path(real_);
  }
  void TearDown() override { fs::current_path(old_cwd_); }

  qc::test::TempDir dir_;
  fs::path real_;
  fs::path old_cwd_;
};

TEST_F(CommandLine, ResolvesOrKeepsTheFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> expected;
  };
  const std::string proj = (real_ / "proj").string();
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"proj", "second", "third"}, proj},
      {{"."}, real_.string()},
      {{"proj/sub/.."}, proj},
      {{"link"}, proj},
      {{(real_ / "link").string()}, proj},
      {{"missing/folder"}, "missing/folder"},
      {{"--help"}, "--help"},
      {{"-platform", "offscreen"}, "-platform"},
      {{"~/x"}, "~/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    EXPECT_EQ(take(c.args), c.expected);
  }
}

TEST_F(CommandLine, BytesThatAreNotUtf8PassUnchanged) {
  const std::string odd = std::string("caf\xe9-\xff\xfe", 7);
  EXPECT_EQ(take({odd}), odd);  // does not exist: kept as typed
  fs::create_directory(real_ / odd);
  EXPECT_EQ(take({odd}), (real_ / odd).string());  // exists: resolved, bytes kept
}

}  // namespace
