// The device module as the program attaches it: which projects are offered the device tools, and
// a tool call answered from a long job through the router's reply on this thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "device/device_module.h"
#include "device/host/device_host.h"
#include "device/stand_in_hub/stand_in.h"
#include "jobs/jobs.h"
#include "mcp/tool_registry.h"

namespace qc {
namespace {

TEST(DeviceModule, ToolsAreOfferedWhereAccessIsOnAndAPlatformRuns) {
  test::ensure_core_app();
  test::TempDir dir;
  struct Case {
    bool android;
    std::string project;
    std::optional<std::string> group;
  } cases[] = {
      {true, "/allowed", "devices"},
      {true, "/other", std::nullopt},     // access off for this project
      {false, "/allowed", std::nullopt},  // no platform can run here
  };
  for (const auto& c : cases) {
    device::HostServices services;
    services.data_dir = dir.path();
    services.platforms = [android = c.android] {
      return std::vector<device::PlatformAvailability>{{device::Platform::Ios, false, "no"},
                                                       {device::Platform::Android, android, std::nullopt}};
    };
    modules::ModuleHost pool;
    DeviceModuleServices given;
    given.host = services;
    given.agent_access_for = [](const std::string& project) { return project == "/allowed"; };
    pool.add(std::make_unique<DeviceModuleServices>(given));
    pool.add_module(std::make_unique<DeviceModule>());
    const auto launches = pool.all<agents::LaunchContribution>();
    ASSERT_EQ(launches.size(), 1u);
    agents::LaunchFacts facts;
    facts.project = c.project;
    EXPECT_EQ(launches[0]->tool_group(facts), c.group) << c.project << " " << c.android;
    process::Environment env;
    env.set("PATH", "/usr/bin");
    if (auto add = launches[0]->prepare(facts).environment) add(env);
    EXPECT_EQ(env.get("PATH"), c.group ? (dir.path() / "device" / "bin").string() + ":/usr/bin" : "/usr/bin");
  }
}

TEST(DeviceModule, ACallRunsOnAJobAndIsAnsweredOnTheUiThread) {
  test::ensure_core_app();
  test::TempDir dir;
  jobs::Jobs jobs;
  mcp::ToolRegistry tools;
  modules::ModuleHost pool;
  pool.add_shared(jobs);
  pool.add_shared(tools);
  DeviceModuleServices given;
  given.host = device::HostServices{};
  given.host->data_dir = dir.path();
  given.host->settings = [] { return device::DeviceFlags{true, false, true}; };  // agents may not
  pool.add(std::make_unique<DeviceModuleServices>(given));
  pool.add_module(std::make_unique<DeviceModule>());

  const std::thread::id ui = std::this_thread::get_id();
  struct Answer {
    std::optional<std::string> text;
    std::thread::id on;
  };
  std::vector<Answer> answers;
  for (const char* name : {"mcp__quorline-code__device_list", "device_screenshot", "device_close"}) {
    const mcp::Tool* tool = tools.find(name);
    ASSERT_NE(tool, nullptr) << name;
    tool->handler(mcp::ToolCall{"t1", name, json::Value::object(), mcp::RouterReply([&](mcp::ToolAnswer a) {
                                  answers.push_back({a ? std::nullopt : std::optional(a.error().text()),
                                                     std::this_thread::get_id()});
                                })});
  }
  jobs.wait_idle();
  ASSERT_EQ(answers.size(), 3u);
  for (const auto& a : answers) {
    EXPECT_EQ(a.text, "Agent device access is turned off for this environment.");
    EXPECT_EQ(a.on, ui);
  }
}

}  // namespace
}  // namespace qc
