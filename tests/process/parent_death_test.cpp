#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "process/collector.h"

using namespace std::chrono_literals;

namespace qc::process {
namespace {

// Run only inside the child test process below (disabled, so the runner never lists it): starts
// a sleeper, prints its pid, then dies at once without dropping the handle, as a crashing
// workbench would.
TEST(ParentDeathHelper, DISABLED_StartAndDie) {
  if (!std::getenv("QC_PARENT_DEATH_HELPER")) GTEST_SKIP() << "helper of ParentDeath.ChildIsToldWhenTheWorkbenchDies";
  auto col = std::make_shared<test::Collector>();
  auto child = ChildProcess::spawn(test::shell("exec sleep 60"), {}, col->handlers());
  ASSERT_TRUE(child.has_value());
  std::printf("SLEEPER %d\n", (*child)->pid());
  std::fflush(stdout);
  ::_exit(0);
}

bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string content((std::istreambuf_iterator<char>(stat)), {});
  auto close = content.rfind(')');
  return close == std::string::npos || content[close + 2] == 'Z';
}

TEST(ParentDeath, ChildIsToldWhenTheWorkbenchDies) {
  auto col = std::make_shared<test::Collector>();
  Command self;
  self.program = "/proc/self/exe";
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  self.program = exe;
  self.args = {"--gtest_filter=ParentDeathHelper.DISABLED_StartAndDie", "--gtest_also_run_disabled_tests"};
  self.env.set("QC_PARENT_DEATH_HELPER", "1");
  self.env.set("PATH", "/usr/bin:/bin");
  auto helper = ChildProcess::spawn(self, {}, col->handlers());
  ASSERT_TRUE(helper.has_value());
  ASSERT_TRUE(col->wait_exit());
  pid_t sleeper = 0;
  for (const auto& line : col->out)
    if (line.rfind("SLEEPER ", 0) == 0) sleeper = std::stoi(line.substr(8));
  ASSERT_GT(sleeper, 0) << ::testing::PrintToString(col->out);
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {
    ended = gone(sleeper);
    if (!ended) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(ended);
  if (!ended) ::kill(sleeper, SIGKILL);
}

}  // namespace
}  // namespace qc::process
