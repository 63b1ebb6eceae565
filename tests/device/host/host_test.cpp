// The host's state and events, hub.json and daemon.json as read.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "device/host/device_host.h"
#include "device/host/host_files.h"
#include "device/stand_in_hub/stand_in.h"

namespace qc::device {
namespace {

void ensure_app() { test::ensure_core_app(); }

// Events as a listener gets them, counted per kind.
struct Listener {
  int changed = 0, opened = 0, closed = 0;
  std::unique_ptr<HostEvents> events;
  explicit Listener(DeviceHost& host) {
    events = host.subscribe([this](std::vector<HostEvent>&& batch) {
      for (auto& e : batch) {
        if (std::holds_alternative<DeviceChanged>(e)) ++changed;
        if (std::holds_alternative<DeviceOpened>(e)) ++opened;
        if (std::holds_alternative<DeviceClosed>(e)) ++closed;
      }
    });
  }
};

bool pump_until(const std::function<bool()>& done) {
  return test::eventually([&] {
    QCoreApplication::processEvents();
    return done();
  });
}

TEST(DeviceHostState, FreshHostFollowsTheSettings) {
  test::TempDir dir;
  HostServices services;
  services.data_dir = dir.path();
  services.settings = [] { return DeviceFlags{}; };
  DeviceHost off(services);
  const State s = off.snapshot();
  EXPECT_EQ(s.host_status, HostStatus::Disabled);
  EXPECT_EQ(s.revision, 0u);
  ASSERT_EQ(s.hosts.size(), 1u);
  EXPECT_EQ(s.hosts[0].id, "local");
  EXPECT_EQ(s.hosts[0].label, "This machine");
  EXPECT_FALSE(s.hosts[0].hub.running_version);
  EXPECT_EQ(s.hosts[0].hub.required_version, "0.15.3");
  EXPECT_EQ(s.hosts[0].agent.required_version, "0.21.36");
  EXPECT_FALSE(off.any_platform_available());

  services.settings = [] { return DeviceFlags{true, false, true}; };
  DeviceHost on(services);
  EXPECT_EQ(on.snapshot().host_status, HostStatus::Idle);
  EXPECT_TRUE(on.snapshot().onboarding_completed);
}

TEST(DeviceHostState, EachEditIsOneRevisionAndOneChangedForEveryListener) {
  ensure_app();
  test::TempDir dir;
  HostServices services;
  services.data_dir = dir.path();
  DeviceHost host(services);
  Listener a(host), b(host);
  auto dropped = std::make_unique<Listener>(host);
  host.set_host_status(HostStatus::Installing, "Installing device hub 0.15.3\u2026");
  dropped.reset();  // its receiving end goes: forgotten at the next publish, the others still told
  host.set_host_status(HostStatus::Starting, std::nullopt);
  host.publish_device_opened("t1", DeviceSummary{});
  host.publish_device_closed("t1", std::nullopt);
  ASSERT_TRUE(pump_until([&] { return a.closed == 1 && b.closed == 1; }));
  EXPECT_EQ(a.changed, 2);
  EXPECT_EQ(b.changed, 2);
  EXPECT_EQ(a.opened, 1);
  const State s = host.snapshot();
  EXPECT_EQ(s.revision, 2u);
  EXPECT_EQ(s.host_status, HostStatus::Starting);
  EXPECT_FALSE(s.host_detail);
}

TEST(DeviceHostState, SessionsOfAThreadInListOrder) {
  test::TempDir dir;
  HostServices services;
  services.data_dir = dir.path();
  DeviceHost host(services);
  host.edit_state([](State& s) {
    s.sessions.push_back({"t1", "local", "a", Platform::Android, "x"});
    s.sessions.push_back({"t2", "local", "b", Platform::Android, "x"});
    s.sessions.push_back({"t1", "local", "c", Platform::Android, "x"});
  });
  const auto mine = host.sessions_for_thread("t1");
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0].device_id, "a");
  EXPECT_EQ(mine[1].device_id, "c");
  EXPECT_TRUE(host.sessions_for_thread("nobody").empty());
}

TEST(DeviceHostFiles, HubAndDaemonRecordsAsWrittenAndAsRefused) {
  struct HubCase {
    const char* text;
    std::optional<HubStateFile> read;
  } hubs[] = {
      {R"({"pid":12,"port":8080,"entryPath":"/x/cli.mjs"})", HubStateFile{12, 8080, "/x/cli.mjs"}},
      {R"([12, 8080, "/x/cli.mjs"] )", HubStateFile{12, 8080, "/x/cli.mjs"}},
      {R"({"extra":[1],"pid":12,"port":8080,"entryPath":"e"})", HubStateFile{12, 8080, "e"}},
      {R"({"pid":12,"port":8080})", std::nullopt},
      {R"({"pid":12,"pid":13,"port":8080,"entryPath":"e"})", std::nullopt},
      {R"({"pid":12,"port":70000,"entryPath":"e"})", std::nullopt},
      {R"({"pid":12,"port":8080,"entryPath":"e"} x)", std::nullopt},
      {"garbage", std::nullopt},
  };
  for (const auto& c : hubs) EXPECT_EQ(parse_hub_file(c.text), c.read) << c.text;
  EXPECT_EQ(hub_file_text({12, 8080, "/x/cli.mjs"}), R"({"pid":12,"port":8080,"entryPath":"/x/cli.mjs"})");

  struct DaemonCase {
    const char* text;
    std::optional<DaemonFile> read;
  } daemons[] = {
      {R"({"httpPort":4000,"token":"t"})", DaemonFile{4000, "t", std::nullopt, std::nullopt}},
      {R"({"httpPort":4000,"token":"t","pid":null,"version":null})", DaemonFile{4000, "t", std::nullopt, std::nullopt}},
      {R"({"token":"t","httpPort":4000,"pid":77,"version":"0.21.36","plugins":[]})", DaemonFile{4000, "t", 77, "0.21.36"}},
      {R"([4000,"t",77,"0.21.36"])", DaemonFile{4000, "t", 77, "0.21.36"}},
      {R"({"httpPort":4000})", std::nullopt},
      {R"({"httpPort":4000,"token":"t","pid":3000000000})", std::nullopt},
  };
  for (const auto& c : daemons) EXPECT_EQ(parse_daemon_file(c.text), c.read) << c.text;

  EXPECT_FALSE(device_state_dir(std::nullopt));
  EXPECT_FALSE(read_hub_file(std::nullopt));
  EXPECT_FALSE(read_daemon_file(std::nullopt));
}

TEST(DeviceHostFiles, NoHubWithoutALiveChildAndANode) {
  test::TempDir dir;
  HubSlot slot;
  EXPECT_FALSE(running_hub(slot, dir.path()));
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  auto child = std::make_shared<HubChild>();
  child->process = std::move(process::ChildProcess::spawn({"sleep", {"30"}, process::Environment::current(), {}}, options, {}).value());
  slot.hub = RunningHub{"http://127.0.0.1:1", std::chrono::steady_clock::now(), child, 1};
  EXPECT_FALSE(running_hub(slot, dir.path())) << "no node recorded";
  slot.node = "/usr/bin/node";
  ASSERT_TRUE(running_hub(slot, dir.path()));
  EXPECT_EQ(running_hub(slot, dir.path())->base_url, "http://127.0.0.1:1");
  child->process->kill();
  ASSERT_TRUE(test::eventually([&] { return !running_hub(slot, dir.path()); }));
}

}  // namespace
}  // namespace qc::device
