// Looking devices up, capturing them, closing a thread's sessions and retrying support, against
// the stand-in hub: the requests it logs, the state left, one revision per change.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "agents/core/agent_image.h"
#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_operations.h"
#include "device/mod/hub/device_sessions.h"
#include "device/mod/hub/device_support.h"
#include "device/stand_in_hub/stand_in.h"

namespace qc::device {
namespace {

using test::write_file;

constexpr const char* kDevices =
    R"({"devices":{"simulators":[],"emulators":[)"
    R"({"id":"emulator-5554","name":"Pixel 8","version":"14","platform":"android","booted":true},)"
    R"({"id":"Tab 10%","name":"Tab","version":"13","platform":"android","booted":false}]})";

struct HubOps : ::testing::Test {
  test::StandIn stand_in;
  std::unique_ptr<DeviceHost> host;

  void SetUp() override {
    test::ensure_core_app();
    host = std::make_unique<DeviceHost>(stand_in.services());
  }
  void TearDown() override { stop_device_host(*host); }
  void script(const std::string& extra = "") { write_file(stand_in.script(), std::string(kDevices) + extra + "}"); }
  int requests(const std::string& start) {
    int n = 0;
    for (const auto& line : stand_in.hub_requests()) n += line.starts_with(start);
    return n;
  }
  void add_sessions(std::vector<DeviceSession> sessions) {
    host->edit_state([&](State& s) { s.sessions = std::move(sessions); });
  }
};

TEST_F(HubOps, WithSupportOffEveryLookupFailsAndRetryChangesNothing) {
  stand_in.set_flags({false, false, true});
  script();
  const std::string off = kDeviceSupportOff;
  EXPECT_EQ(find_local_device(*host, "emulator-5554").error().text(), off);
  EXPECT_EQ(capture_device_screenshot(*host, "emulator-5554").error().text(), off);
  const auto before = host->snapshot();
  EXPECT_EQ(retry_device_support(*host), before);
  EXPECT_EQ(refresh_device_support(*host), before);
  EXPECT_TRUE(stand_in.hub_requests().empty());
}

TEST_F(HubOps, AMissingDeviceIsLookedForOnceMore) {
  script();
  auto found = find_local_device(*host, "emulator-5554");
  ASSERT_TRUE(found) << found.error().text();
  EXPECT_EQ(found->device.name, "Pixel 8");
  EXPECT_EQ(requests("GET /api/devices"), 1);
  // Listed now: no second read.
  ASSERT_TRUE(find_local_device(*host, "emulator-5554"));
  EXPECT_EQ(requests("GET /api/devices"), 1);
  // Not listed even afresh: one read more, then the not-found text.
  auto missing = find_local_device(*host, "nothing-here");
  EXPECT_EQ(missing.error().text(), "Device nothing-here was not found on host local.");
  EXPECT_EQ(requests("GET /api/devices"), 2);
}

TEST_F(HubOps, AScreenshotIsTheHubsBytesFromThePlatformsPrefix) {
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\xd0\0\0\x05\x00 tail";
  const std::string bytes(kPng, sizeof kPng - 1);
  script(R"(,"screenshot":{"base64":")" + encode_base64(bytes) + R"("})");
  auto shot = capture_device_screenshot(*host, "Tab 10%");
  ASSERT_TRUE(shot) << shot.error().text();
  EXPECT_EQ(shot->bytes, bytes);
  EXPECT_EQ(shot->device.id, "Tab 10%");
  EXPECT_EQ(requests("POST /vendor/serve-emu/api/screenshot?device=Tab%2010%25"), 1);

  script(R"(,"screenshot":{"status":500})");
  auto failed = capture_device_screenshot(*host, "emulator-5554");
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().text().starts_with("Device screenshot failed: Could not communicate with device support. ("))
      << failed.error().text();
  EXPECT_NE(failed.error().text().find("status code 500)"), std::string::npos) << failed.error().text();
}

TEST_F(HubOps, ClosingSessions) {
  script(R"(,"simShutdown":{"ok":false,"error":"busy"})");
  ASSERT_TRUE(ensure_device_tools(*host));
  const DeviceSession a1{"t1", "local", "emulator-5554", Platform::Android, "x"};
  const DeviceSession b1{"t1", "local", "Tab 10%", Platform::Android, "x"};
  const DeviceSession a2{"t2", "local", "emulator-5554", Platform::Android, "x"};
  const DeviceSession sim{"t1", "local", "SIM-1", Platform::Ios, "x"};
  struct Case {
    std::string name;
    std::string thread;
    std::optional<std::string> device;
    bool shutdown;
    std::vector<DeviceSession> before;
    std::vector<DeviceSession> after;
    std::uint64_t revisions;  // state changes made
    std::string shutdown_request;  // the one logged, if any
    std::string error;
  } cases[] = {
      {"nothing to close", "t3", std::nullopt, false, {a1, b1, a2}, {a1, b1, a2}, 0, "", ""},
      {"one device of the thread", "t1", "Tab 10%", false, {a1, b1, a2}, {a1, a2}, 1, "", ""},
      {"every device of the thread", "t1", std::nullopt, false, {a1, b1, a2}, {a2}, 1, "", ""},
      {"shut down: every thread's sessions of it", "t1", "emulator-5554", true, {a1, b1, a2}, {b1}, 3,
       R"(POST /api/devices/shutdown {"platform":"android","id":"emulator-5554"})", ""},
      {"a simulator the hub refuses while it runs", "t1", "SIM-1", true, {sim, a2}, {a2}, 1,
       R"(POST /vendor/serve-sim/grid/api/shutdown {"udid":"SIM-1"})",
       "Device shutdown failed: The device hub could not complete the request."},
  };
  for (const auto& c : cases) {
    add_sessions(c.before);
    write_file(stand_in.hub_log(), "");
    // A running simulator in the hub's list for the refused shutdown.
    script(R"(,"simShutdown":{"ok":false,"error":"busy"})");
    if (c.device == "SIM-1")
      write_file(stand_in.script(),
                 R"({"devices":{"simulators":[{"id":"SIM-1","name":"iPhone","version":"18","platform":"ios","booted":true}],"emulators":[]},"simShutdown":{"ok":false}})");
    const auto revision = host->snapshot().revision;
    auto done = close_device_local(*host, c.thread, c.device, c.shutdown);
    EXPECT_EQ(done ? "" : done.error().text(), c.error) << c.name;
    EXPECT_EQ(host->snapshot().sessions, c.after) << c.name;
    // the refresh after a shutdown changes the state once more
    EXPECT_EQ(host->snapshot().revision - revision, c.revisions) << c.name;
    int shutdowns = 0;
    for (const auto& line : stand_in.hub_requests())
      if (line.find("shutdown") != std::string::npos) {
        ++shutdowns;
        EXPECT_EQ(line, c.shutdown_request) << c.name;
      }
    EXPECT_EQ(shutdowns, c.shutdown_request.empty() ? 0 : 1) << c.name;
  }
}

TEST_F(HubOps, RefreshWithoutAPlatformEmptiesTheListAndIsReady) {
  auto services = stand_in.services(/*android=*/false);
  DeviceHost bare(services);
  bare.edit_state([](State& s) { s.devices = {DeviceSummary{"local", "old", Platform::Android, "Old", "1", false, false}}; });
  const State s = refresh_device_support(bare);
  EXPECT_EQ(s.host_status, HostStatus::Ready);
  EXPECT_TRUE(s.devices.empty());
  ASSERT_EQ(s.hosts.size(), 1u);
  EXPECT_TRUE(stand_in.hub_requests().empty());
}

TEST_F(HubOps, ARetryThatFailsIsRecorded) {
  stand_in.set_flags({true, false, true});  // without agent access: the hub alone
  write_file(stand_in.script(), R"({"devices":{"status":500}})");
  const State s = retry_device_support(*host);
  EXPECT_EQ(s.host_status, HostStatus::Failed);
  ASSERT_TRUE(s.host_detail);
  EXPECT_TRUE(s.host_detail->starts_with("Device list failed: Could not communicate with device support."))
      << *s.host_detail;
}

}  // namespace
}  // namespace qc::device
