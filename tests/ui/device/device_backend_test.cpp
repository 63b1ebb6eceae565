// What a linked machine is sent for each device call and how its answers are read; the device
// watch's machines and its one snapshot per batch of host events.
#include <gtest/gtest.h>

#include "device_samples.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>
#include <thread>

#include "device/device_watch.h"
#include "device/host/device_host.h"
#include "device/mod/hub/device_support.h"
#include "json/json.h"
#include "support/temp_dir.h"
#include "ui/device/device_backend.h"

namespace qc::ui {
namespace {

using test::ensure_app;


std::string text_of(const remote::DeviceCall& call) {
  std::string out;
  call.serialize(out);
  return out;
}

TEST(DeviceCallObjects, MembersInOrderWithNulls) {
  EXPECT_EQ(text_of(DeviceBackend::configure_call({std::nullopt, std::nullopt, true})),
            R"({"call":"configure","enabled":null,"agent_access":null,"onboarding":true})");
  EXPECT_EQ(text_of(DeviceBackend::configure_call({true, false, std::nullopt})),
            R"({"call":"configure","enabled":true,"agent_access":false,"onboarding":null})");
  EXPECT_EQ(text_of(DeviceBackend::close_call("t1", std::nullopt, false)),
            R"({"call":"close","thread":"t1","device":null,"shutdown":false})");
  EXPECT_EQ(text_of(DeviceBackend::close_call("t1", "emulator-5554", true)),
            R"({"call":"close","thread":"t1","device":"emulator-5554","shutdown":true})");
  EXPECT_EQ(text_of(DeviceBackend::open_call("t1", "emulator-5554", true)),
            R"({"call":"open","thread":"t1","device":"emulator-5554","boot":true})");
}

TEST(DeviceOpenReply, SessionsErrorsAndRefusedHosts) {
  auto parse = [](const char* text) { return Result<json::Value>(json::Value::parse(text)); };
  const auto ok = read_open_reply(
      "Studio Mac", parse(R"({"threadId":"t1","hostId":"local","deviceId":"emu","platform":"android",
                               "openedAt":"2026-12-29T01:00:00+00:00"})"));
  ASSERT_TRUE(ok) << ok.error().text();
  EXPECT_EQ(ok.value().device_id, "emu");

  const auto missing =
      read_open_reply("Studio Mac", parse(R"({"threadId":"t1","hostId":"local","deviceId":"emu","platform":"android"})"));
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().text().starts_with("Unreadable answer from Studio Mac: ")) << missing.error().text();
  EXPECT_NE(missing.error().text().find("openedAt"), std::string::npos) << missing.error().text();

  // Host ids are exact: "Local" names no machine.
  const auto other = read_open_reply(
      "Studio Mac", parse(R"({"threadId":"t1","hostId":"Local","deviceId":"emu","platform":"android",
                               "openedAt":"2026-12-29T01:00:00+00:00"})"));
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().text(), "Unreadable answer from Studio Mac: unknown host id \"Local\"");
  device::State s;
  device::DeviceSummary d;
  d.id = "emu";
  s.devices = {d};
  EXPECT_TRUE(device::find_device_entry(s, "local", "emu"));
  EXPECT_FALSE(device::find_device_entry(s, "Local", "emu"));
  EXPECT_FALSE(device::find_device_entry(s, "mac", "emu")) << "the same id under another host";

  const auto refused = read_open_reply("Studio Mac", Result<json::Value>(Failure("Device support is off.")));
  EXPECT_EQ(refused.error().text(), "Device support is off.");
}

TEST(DeviceWatchMachines, LocalLinkedAndThePlaceholder) {
  ensure_app();
  DeviceWatch watch;
  const device::State waiting = watch.host_state(std::string("mac"));
  EXPECT_EQ(waiting.host_status, device::HostStatus::Starting);
  EXPECT_TRUE(waiting.enabled);
  EXPECT_FALSE(waiting.agent_access);
  EXPECT_TRUE(waiting.onboarding_completed);
  EXPECT_TRUE(waiting.hosts.empty());
  EXPECT_EQ(waiting.revision, 0u);

  device::State mac;
  mac.host_status = device::HostStatus::Ready;
  mac.hosts = {device::HostSummary{}};
  mac.revision = 7;
  watch.set_remote("mac", mac, "Studio Mac");
  device::State linux_box = mac;
  linux_box.revision = 3;
  watch.set_remote("box", linux_box, "Build box");
  EXPECT_EQ(watch.host_state(std::string("mac")).hosts[0].label, "Studio Mac");
  EXPECT_EQ(watch.host_state(std::string("mac")).revision, 7u);
  EXPECT_EQ(watch.host_state(std::string("box")).hosts[0].label, "Build box");
  EXPECT_EQ(watch.host_state(std::nullopt), device::State{}) << "this machine untouched";
  EXPECT_TRUE(watch.remove_remote("mac"));
  EXPECT_FALSE(watch.remove_remote("mac"));
  EXPECT_EQ(watch.host_state(std::string("mac")).host_status, device::HostStatus::Starting);
  EXPECT_EQ(watch.host_state(std::string("box")).revision, 3u);
}

TEST(DeviceWatchMachines, TenChangesBeforeTheLoopRunsGiveOneSnapshot) {
  ensure_app();
  test::TempDir dir;
  device::HostServices services;
  services.data_dir = dir.path();
  device::DeviceHost host(services);
  DeviceWatch watch;
  watch.install(host);
  EXPECT_EQ(watch.host_state(std::nullopt), host.snapshot()) << "right after install";
  QSignalSpy changed(&watch, &DeviceWatch::changed);
  // Published from another thread, as the host's jobs do, all before the UI thread looks.
  std::thread publisher([&] {
    for (int i = 0; i < 9; ++i) host.publish(device::DeviceChanged{});
    host.edit_state([](device::State& s) { s.host_detail = "tenth"; });
  });
  publisher.join();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (changed.count() == 0 && std::chrono::steady_clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(watch.local().host_detail, "tenth") << "the snapshot after the last event";

  host.publish(device::DeviceOpened{"t1", {}});
  while (changed.count() == 1 && std::chrono::steady_clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(changed.count(), 2) << "an Opened event refreshes like Changed";
}

}  // namespace
}  // namespace qc::ui
