// The program's quit with a device host that ran: no hub process, no hub.json, the daemon told to
// stop; and the device watch kept as a copy of the host's state.
#include <gtest/gtest.h>

#include "device/device_quit.h"
#include "device/host/agent_daemon.h"
#include "device/host_controls.h"
#include "device/stand_in_hub/stand_in.h"
#include "http/http_client.h"
#include "jobs/jobs.h"

namespace qc {
namespace {

using namespace std::chrono_literals;

TEST(DeviceHostQuit, LeavesNoHubNoRecordAndStopsTheDaemon) {
  test::StandIn stand_in;
  if (test::node22_bin_dir().empty() || !stand_in.registry.has_agent_tools())
    GTEST_SKIP() << "Node 22 and agent-device are test peers: run scripts/install-test-peers.sh";
  device::DeviceHost host(stand_in.services());
  auto tools = device::ensure_agent_tools(host);
  ASSERT_TRUE(tools && *tools) << (tools ? "" : tools.error().text());
  const auto hub = device::read_hub_file(stand_in.state_dir());
  ASSERT_TRUE(hub);
  const std::string health = (*tools)->daemon.base_url + "/health";
  ASSERT_EQ(http::send(http::loopback_get(health, 2s))->status, 200);

  quit_device_host(host);
  EXPECT_FALSE(test::process_alive(pid_t(hub->pid)));
  EXPECT_FALSE(std::filesystem::exists(stand_in.state_dir() / "hub.json"));
  EXPECT_TRUE(test::eventually([&] {
    auto answer = http::send(http::loopback_get(health, 2s));
    return !answer || answer->status != 200;
  })) << "daemon stop";
}

TEST(DeviceHostQuit, AQuitThatStartedNothingRunsNothing) {
  test::TempDir dir;
  device::HostServices services;
  services.data_dir = dir.path();
  device::DeviceHost host(services);
  const auto state = *host.state_dir();
  std::filesystem::create_directories(state);
  test::write_file(state / "hub.json", R"({"pid":1,"port":1,"entryPath":"/x"})");
  quit_device_host(host);
  EXPECT_FALSE(std::filesystem::exists(state / "hub.json")) << "an earlier run's record goes";
  EXPECT_FALSE(std::filesystem::exists(dir / "tools"));
}

TEST(DeviceWatchFeed, TheWatchFollowsTheHost) {
  test::ensure_core_app();
  test::TempDir dir;
  device::HostServices services;
  services.data_dir = dir.path();
  services.platforms = [] {
    return std::vector<device::PlatformAvailability>{{device::Platform::Ios, false, "iOS Simulators need macOS with Xcode."},
                                                     {device::Platform::Android, true, std::nullopt}};
  };
  device::DeviceHost host(services);
  DeviceWatch watch;
  watch.install(host);
  ASSERT_NE(watch.local_host(), nullptr);
  EXPECT_FALSE(watch.local_host()->ios);
  EXPECT_TRUE(watch.local_host()->android);
  EXPECT_EQ(watch.local_host()->hub.required, "0.15.3");
  host.set_host_status(device::HostStatus::Failed, "The device hub did not start.");
  ASSERT_TRUE(test::eventually([&] {
    QCoreApplication::processEvents();
    return watch.state().host_status == HostStatus::Failed;
  }));
  EXPECT_EQ(watch.state().detail, "The device hub did not start.");
}

}  // namespace
}  // namespace qc
