// The real agent device tools' daemon, installed from the loopback registry and run on Node 22.
#include <gtest/gtest.h>

#include <signal.h>

#include "device/host/agent_daemon.h"
#include "device/host/tool_install.h"
#include "device/stand_in_hub/stand_in.h"
#include "http/http_client.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::write_file;

bool healthy(const AgentDaemon& daemon) {
  auto r = http::send(http::loopback_get(daemon.base_url + "/health", 2s));
  return r && r->status == 200;
}

#define REQUIRE_AGENT_TOOLS(stand_in)                                                       \
  do {                                                                                      \
    if (test::node22_bin_dir().empty()) GTEST_SKIP() << "Node 22 is not installed";         \
    if (!(stand_in).registry.has_agent_tools())                                             \
      FAIL() << "agent-device is not installed: run scripts/install-test-peers.sh";         \
  } while (0)

TEST(AgentDaemon, NothingWithoutAgentAccessOrAPlatform) {
  test::StandIn stand_in;
  stand_in.set_flags({true, false, true});
  DeviceHost host(stand_in.services());
  auto none = ensure_agent_tools(host);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  EXPECT_EQ(host.snapshot().revision, 0u);

  stand_in.set_flags({true, true, true});
  DeviceHost no_platform(stand_in.services(/*android=*/false));
  auto also_none = ensure_agent_tools(no_platform);
  ASSERT_TRUE(also_none);
  EXPECT_FALSE(*also_none);
  EXPECT_FALSE(fs::exists(stand_in.data_dir() / "tools"));
}

TEST(AgentDaemon, StartsIsReusedRestartedAndStopped) {
  test::StandIn stand_in;
  REQUIRE_AGENT_TOOLS(stand_in);
  AgentDaemon first;
  std::int32_t first_pid = 0;
  {
    DeviceHost host(stand_in.services());
    auto tools = ensure_agent_tools(host);
    ASSERT_TRUE(tools) << tools.error().text();
    ASSERT_TRUE(*tools);
    first = (*tools)->daemon;
    EXPECT_TRUE(healthy(first));
    const State s = host.snapshot();
    EXPECT_EQ(s.host_status, HostStatus::Ready);
    EXPECT_EQ(s.hosts.at(0).agent.running_version, "0.21.36");
    EXPECT_TRUE(s.hosts.at(0).agent_device_installed);
    first_pid = *read_daemon_file(stand_in.state_dir())->pid;
    // Known to the slot: the second call asks nothing of the daemon.
    auto again = ensure_agent_tools(host);
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->daemon.base_url, first.base_url);
    // The program goes without stopping it (a crash): the hub is stopped, the daemon lives on.
    std::lock_guard start(host.start_lock());
    std::lock_guard lock(host.hub_slot()->lock);
    host.hub_slot()->agent_daemon.reset();
  }
  {
    // A later run finds it alive and takes it as it is.
    DeviceHost host(stand_in.services());
    auto tools = ensure_agent_tools(host);
    ASSERT_TRUE(tools && *tools);
    EXPECT_EQ((*tools)->daemon.base_url, first.base_url);
    EXPECT_EQ((*tools)->daemon.token, first.token);
    EXPECT_EQ(*read_daemon_file(stand_in.state_dir())->pid, first_pid);
    stop_device_host(host);
    EXPECT_TRUE(test::eventually([&] { return !healthy(first); }));
    EXPECT_FALSE(fs::exists(stand_in.state_dir() / "hub.json"));
  }
  {
    // A record whose daemon is gone is dropped and a new daemon brought up.
    write_file(stand_in.state_dir() / "daemon.json", R"({"httpPort":1,"token":"old","pid":1})");
    DeviceHost host(stand_in.services());
    auto tools = ensure_agent_tools(host);
    ASSERT_TRUE(tools && *tools);
    EXPECT_NE((*tools)->daemon.token, "old");
    EXPECT_TRUE(healthy((*tools)->daemon));
    const auto pid = read_daemon_file(stand_in.state_dir())->pid;
    ASSERT_TRUE(pid);
    EXPECT_NE(*pid, first_pid);
    stop_device_host(host);
    EXPECT_TRUE(test::eventually([&] { return !test::process_alive(*pid); }));
  }
}

TEST(AgentDaemon, ADaemonThatNeverWritesItsRecordFailsAfterThirtySeconds) {
  test::StandIn stand_in;
  // Agent tools whose command brings nothing up.
  const ToolPlace place{stand_in.data_dir(), {}};
  const fs::path entry = *tool_entry(place, DeviceTool::AgentTools);
  fs::create_directories(entry.parent_path());
  write_file(entry, "process.exit(0);\n");
  write_file(*tool_dir(place, DeviceTool::AgentTools) / "0.21.36" / ".install-complete", "0.21.36\n");
  DeviceHost host(stand_in.services());
  auto tools = ensure_agent_tools(host);
  ASSERT_FALSE(tools);
  EXPECT_EQ(tools.error().text(), "Agent tools did not start within 30000 ms.");
  EXPECT_EQ(host.snapshot().host_status, HostStatus::Failed);
  EXPECT_EQ(host.snapshot().host_detail, "Agent tools did not start within 30000 ms.");
  stop_device_host(host);
}

TEST(AgentDaemon, InstallFailuresCarryTheirContext) {
  test::StandIn stand_in;
  HostServices services = stand_in.services();
  // node but no npm on the path.
  const std::string node = test::node22_bin_dir();
  if (node.empty()) GTEST_SKIP() << "Node 22 is not installed";
  services.env.set("PATH", node);
  DeviceHost host(services);
  auto tools = ensure_agent_tools(host);
  ASSERT_FALSE(tools);
  EXPECT_EQ(tools.error().text(), "installing device support: npm was not found. Install Node.js 22 or newer.");
  EXPECT_EQ(host.snapshot().host_detail, tools.error().text());
}

}  // namespace
}  // namespace qc::device
