// The desktop opener against a scripted xdg-open on a PATH of the test's own: the target as its
// one argument, its standard streams inherited or the null device, no start without the program
// or its execute bit or for a target that reads as an option, and no child left to reap.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "process/desktop_opener.h"
#include "support/temp_dir.h"

namespace qc::process {
namespace {

class DesktopOpener : public ::testing::Test {
 protected:
  qc::test::TempDir dir;
  std::string bin = (dir.path() / "bin").string();
  std::string log = (dir.path() / "log").string();

  void SetUp() override { std::filesystem::create_directories(bin); }

  // An opener that records its arguments and where its standard output goes, one file per run.
  void write_opener(mode_t mode = 0755) {
    const std::string path = bin + "/xdg-open";
    std::ofstream(path) << "#!/bin/sh\n"
                        << "out=$(readlink /proc/$$/fd/1)\n"
                        << "echo \"opener says hello\" >&2\n"
                        << "printf '%s|%s|%s\\n' \"$#\" \"$1\" \"$out\" > " << log << ".$$.tmp\n"
                        << "mv " << log << ".$$.tmp " << log << ".$$\n";
    ::chmod(path.c_str(), mode);
  }
  // The runs' records, waiting up to five seconds for `n` of them.
  std::vector<std::string> records(std::size_t n) {
    std::vector<std::string> out;
    for (int i = 0; i < 500; ++i) {
      out.clear();
      for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("log.") && e.path().extension() != ".tmp") {
          std::ifstream in(e.path());
          std::string line;
          std::getline(in, line);
          out.push_back(line);
        }
      if (out.size() >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
  }
};

TEST_F(DesktopOpener, StartsTheOpenerWithTheTargetAsItsOnlyArgumentAndLeavesNoChild) {
  write_opener();
  ASSERT_TRUE(open_on_desktop("https://example.org/a b", OpenerStreams::Null, "relative:" + bin));
  const auto runs = records(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], "1|https://example.org/a b|/dev/null");
  // The opener was handed to init: there is nothing of ours to wait for.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(DesktopOpener, TheInheritingOpenerWritesWhereTheProgramDoes) {
  write_opener();
  const std::string err_file = (dir.path() / "stderr").string();
  const int file = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  const bool started = open_on_desktop("/tmp", OpenerStreams::Inherit, bin);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  ASSERT_TRUE(started);
  ASSERT_EQ(records(1).size(), 1u);
  std::stringstream text;
  text << std::ifstream(err_file).rdbuf();
  EXPECT_EQ(text.str(), "opener says hello\n");
}

TEST_F(DesktopOpener, NothingStartsWithoutAnExecutableOpenerOrForAnOptionLikeTarget) {
  EXPECT_FALSE(open_on_desktop("https://example.org", OpenerStreams::Null, std::nullopt)) << "PATH unset";
  EXPECT_FALSE(open_on_desktop("https://example.org", OpenerStreams::Null, bin)) << "no opener there";
  write_opener(0644);
  EXPECT_FALSE(open_on_desktop("https://example.org", OpenerStreams::Null, bin)) << "no execute bit";
  write_opener();
  EXPECT_FALSE(open_on_desktop("--help", OpenerStreams::Null, bin));
  EXPECT_FALSE(open_on_desktop("", OpenerStreams::Null, bin));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(records(0).empty());
}

TEST_F(DesktopOpener, QuickClicksStartOneOpenerEach) {
  write_opener();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(open_on_desktop("/tmp/" + std::to_string(i), OpenerStreams::Null, bin));
  auto runs = records(3);
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<std::string>{"1|/tmp/0|/dev/null", "1|/tmp/1|/dev/null", "1|/tmp/2|/dev/null"}));
}

}  // namespace
}  // namespace qc::process
