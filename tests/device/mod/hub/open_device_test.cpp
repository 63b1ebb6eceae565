// Opening devices against the stand-in hub: boots, sessions, and one revision and one `Changed`
// per edit of the state.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_operations.h"
#include "device/stand_in_hub/stand_in.h"

namespace qc::device {
namespace {

using test::write_file;

void ensure_app() { test::ensure_core_app(); }


std::string devices(bool booted, const std::string& id = "Pixel_8") {
  return R"({"simulators":[{"id":"SIM-1","name":"iPhone","version":"18","platform":"ios","booted":true}],)"
         R"("emulators":[{"id":")" + id + R"(","name":"Pixel 8","version":"14","platform":"android","booted":)" +
         (booted ? "true" : "false") + "}]}";
}

struct OpenFixture : ::testing::Test {
  test::StandIn stand_in;
  std::unique_ptr<DeviceHost> host;
  std::unique_ptr<HostEvents> events;
  int changed = 0;

  void SetUp() override {
    ensure_app();
    host = std::make_unique<DeviceHost>(stand_in.services());
    events = host->subscribe([this](std::vector<HostEvent>&& batch) {
      for (auto& e : batch) changed += std::holds_alternative<DeviceChanged>(e);
    });
  }
  void TearDown() override { stop_device_host(*host); }

  void script(const std::string& json) { write_file(stand_in.script(), json); }
  // Every Changed published so far has arrived, one per revision.
  void expect_one_changed_per_revision() {
    const auto revision = host->snapshot().revision;
    EXPECT_TRUE(test::eventually([&] {
      QCoreApplication::processEvents();
      return std::uint64_t(changed) == revision;
    }));
    EXPECT_EQ(std::uint64_t(changed), revision);
  }
  int boot_requests() {
    int n = 0;
    for (const auto& line : stand_in.hub_requests()) n += line.starts_with("POST /api/devices/boot");
    return n;
  }
};

TEST_F(OpenFixture, ABootedDeviceOpensWithoutABoot) {
  script(R"({"devices":)" + devices(true) + "}");
  auto session = open_device(*host, "t1", "Pixel_8", true);
  ASSERT_TRUE(session) << session.error().text();
  EXPECT_EQ(session->device_id, "Pixel_8");
  EXPECT_EQ(session->platform, Platform::Android);
  EXPECT_EQ(boot_requests(), 0);
  const State s = host->snapshot();
  EXPECT_EQ(s.host_status, HostStatus::Ready);
  ASSERT_EQ(s.sessions.size(), 1u);
  EXPECT_EQ(s.devices.size(), 2u);
  // installing, starting, ready, the list, the session
  EXPECT_EQ(s.revision, 5u);
  expect_one_changed_per_revision();
}

TEST_F(OpenFixture, WithoutBootANotRunningDeviceOpensAsItIs) {
  script(R"({"devices":)" + devices(false) + "}");
  ASSERT_TRUE(open_device(*host, "t1", "Pixel_8", false));
  EXPECT_EQ(boot_requests(), 0);
  EXPECT_EQ(host->snapshot().sessions.size(), 1u);
}

TEST_F(OpenFixture, ABootTakesTheSerialTheHubListsAfterwards) {
  script(R"({"devices":)" + devices(false) + R"(,"devicesAfterBoot":)" + devices(true, "emulator-5554") +
         R"(,"boot":{"ok":true,"serial":"emulator-5554","delayMs":300}})");
  std::optional<Result<DeviceSession>> result;
  std::thread opening([&] { result = open_device(*host, "t1", "Pixel_8", true); });
  // The booting entry is published while the boot runs.
  EXPECT_TRUE(test::eventually([&] { return host->snapshot().booting.size() == 1; }));
  opening.join();
  ASSERT_TRUE(*result) << result->error().text();
  EXPECT_EQ((*result)->device_id, "emulator-5554");
  EXPECT_EQ(boot_requests(), 1);
  bool body = false;
  for (const auto& line : stand_in.hub_requests())
    body |= line == R"(POST /api/devices/boot {"platform":"android","id":"Pixel_8","name":"Pixel 8"})";
  EXPECT_TRUE(body);
  const State s = host->snapshot();
  EXPECT_TRUE(s.booting.empty());
  // installing, starting, ready, the list, booting in, booting out, the list again, the session
  EXPECT_EQ(s.revision, 8u);
  expect_one_changed_per_revision();
}

TEST_F(OpenFixture, OneSessionPerThreadAndDeviceMovedToTheEnd) {
  script(R"({"devices":)" + devices(true) + "}");
  ASSERT_TRUE(open_device(*host, "t1", "Pixel_8", true));
  ASSERT_TRUE(open_device(*host, "t2", "Pixel_8", true));
  ASSERT_TRUE(open_device(*host, "t1", "Pixel_8", true));
  const State s = host->snapshot();
  ASSERT_EQ(s.sessions.size(), 2u);
  EXPECT_EQ(s.sessions[0].thread_id, "t2");
  EXPECT_EQ(s.sessions[1].thread_id, "t1");
  expect_one_changed_per_revision();
}

TEST_F(OpenFixture, FailuresAreToldAndLeaveNoBootingEntry) {
  struct Case {
    std::string boot;
    std::string device;
    std::string error;
  } cases[] = {
      {R"({"ok":false,"error":"Insufficient disk space"})", "Pixel_8",
       "Device Pixel_8 failed to boot: There is not enough free disk space on this machine."},
      {R"({"ok":false})", "Pixel_8", "Device Pixel_8 failed to boot: The simulator or emulator could not start. Check its configuration."},
      {R"({"status":500,"body":{"ok":true}})", "Pixel_8", "Device boot failed: Could not communicate with device support. (URL/api/devices/boot: status code 500)"},
      {R"({"ok":true})", "nowhere", "Device nowhere was not found on host local."},
      {R"({"ok":true})", "SIM-1", "ios devices are unavailable on host local: iOS Simulators need macOS with Xcode."},
  };
  for (auto& c : cases) {
    script(R"({"devices":)" + devices(false) + R"(,"boot":)" + c.boot + "}");
    auto session = open_device(*host, "t1", c.device, true);
    ASSERT_FALSE(session) << c.boot;
    const auto url = host->running_hub()->base_url;
    if (auto at = c.error.find("URL"); at != std::string::npos) c.error.replace(at, 3, url);
    EXPECT_EQ(session.error().text(), c.error);
    EXPECT_TRUE(host->snapshot().booting.empty());
    EXPECT_TRUE(host->snapshot().sessions.empty());
  }
  expect_one_changed_per_revision();
}

TEST_F(OpenFixture, SupportTurnedOffMeanwhileRecordsNoSession) {
  script(R"({"devices":)" + devices(false) + R"(,"boot":{"ok":true,"delayMs":500}})");
  std::thread off([&] {
    test::eventually([&] { return host->snapshot().booting.size() == 1; });
    stand_in.set_flags({false, true, true});
  });
  auto session = open_device(*host, "t1", "Pixel_8", true);
  off.join();
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().text(), "Device support was turned off while the device was opening.");
  EXPECT_TRUE(host->snapshot().sessions.empty());
}

TEST_F(OpenFixture, SupportOffRefusesAtOnce) {
  stand_in.set_flags({false, false, false});
  auto session = open_device(*host, "t1", "Pixel_8", true);
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().text(), kDeviceSupportOff);
  EXPECT_FALSE(host->running_hub());
}

TEST_F(OpenFixture, HubErrorsGoIntoTheDetailAppleOnesLeftOut) {
  script(R"({"devices":{"emulators":[],"errors":[{"message":"xcrun missing"},{"message":"adb one"},{"message":"adb two"}]}})");
  auto hub = ensure_device_tools(*host);
  ASSERT_TRUE(hub);
  auto state = refresh_devices(*host, *hub);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->host_detail, "adb one\nadb two");
  script(R"({"devices":{"raw":"not json"}})");
  auto failed = refresh_devices(*host, *hub);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().text().starts_with(
      "Device list failed: Could not communicate with device support. Try refreshing devices. ("));
}

}  // namespace
}  // namespace qc::device
