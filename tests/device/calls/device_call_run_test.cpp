#include <gtest/gtest.h>

#include <mutex>

#include "agents/core/agent_image.h"
#include "device/calls/device_call_run.h"
#include "device/host/agent_daemon.h"
#include "device/stand_in_hub/stand_in.h"

namespace qc::device {
namespace {

using remote::DeviceCall;
using test::write_file;

constexpr const char* kScript =
    R"({"devices":{"simulators":[],"emulators":[)"
    R"({"id":"emulator-5554","name":"Pixel 8","version":"14","platform":"android","booted":true}]},)"
    R"("screenshot":{"base64":"AAECA/8="}})";

struct DeviceCalls : ::testing::Test {
  test::StandIn stand_in;
  std::unique_ptr<DeviceHost> host;
  DeviceCallServices services;
  std::mutex commands_mu;  // the detail's reads call the runner from several threads at once
  std::vector<std::string> commands;

  void SetUp() override {
    test::ensure_core_app();
    stand_in.set_flags({true, false, true});  // the hub alone: no agent daemon
    host = std::make_unique<DeviceHost>(stand_in.services());
    write_file(stand_in.script(), kScript);
    services.store_settings = [this](std::optional<bool> enabled, std::optional<bool> agent, std::optional<bool> onboarding) {
      DeviceFlags f = stand_in.services().settings();
      if (enabled) f.device_support = *enabled;
      if (agent) f.agent_access = *agent;
      if (onboarding) f.onboarding_completed = *onboarding;
      stand_in.set_flags(f);
    };
    // adb as a recorder: settings reads answer "1", everything else succeeds silently.
    services.runner = [this](std::string_view program, const std::vector<std::string>& args,
                             std::chrono::milliseconds, std::optional<std::string>) {
      std::string line(program);
      for (const auto& a : args) line += " " + a;
      std::lock_guard lock(commands_mu);
      commands.push_back(line);
      return ToolRun{"1\n", "", 0};
    };
  }
  void TearDown() override { stop_device_host(*host); }
  Result<json::Value> run(DeviceCall::Kind kind) { return run_device_call(*host, services, DeviceCall{std::move(kind)}); }
};

TEST_F(DeviceCalls, EachCallAnswersWithItsValue) {
  auto listed = run(DeviceCall::List{});
  ASSERT_TRUE(listed) << listed.error().text();
  EXPECT_EQ((*listed)["host_status"], "ready");
  EXPECT_EQ((*listed)["devices"][0]["id"], "emulator-5554");
  EXPECT_EQ(*run(DeviceCall::Watch{}), host->snapshot().serialize());

  auto opened = run(DeviceCall::Open{"t1", "emulator-5554", true});
  ASSERT_TRUE(opened) << opened.error().text();
  std::vector<std::string> keys;
  for (auto it = opened->begin(); it != opened->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"threadId", "hostId", "deviceId", "platform", "openedAt"}));
  EXPECT_EQ((*opened)["deviceId"], "emulator-5554");

  // The screenshot is the hub's bytes in standard base64.
  auto shot = run(DeviceCall::Screenshot{"emulator-5554"});
  ASSERT_TRUE(shot) << shot.error().text();
  EXPECT_EQ(*shot, json::Value(encode_base64(std::string("\x00\x01\x02\x03\xff", 5))));

  // Detail and action read the device through adb.
  auto detail = run(DeviceCall::Detail{"emulator-5554"});
  ASSERT_TRUE(detail) << detail.error().text();
  EXPECT_TRUE(detail->contains("settings"));
  commands.clear();
  auto acted = run(DeviceCall::Action{"emulator-5554", remote::DeviceAction{"set_appearance", json::Value(true)}});
  ASSERT_TRUE(acted) << acted.error().text();
  ASSERT_FALSE(commands.empty());
  EXPECT_NE(commands.front().find("emulator-5554"), std::string::npos) << commands.front();
  auto bad_action = run(DeviceCall::Action{"emulator-5554", remote::DeviceAction{"no_such_action", json::Value()}});
  EXPECT_FALSE(bad_action);

  // Close answers null, also for a thread with nothing open.
  for (const char* thread : {"t1", "t9"}) {
    auto closed = run(DeviceCall::Close{thread, std::nullopt, false});
    ASSERT_TRUE(closed) << closed.error().text();
    EXPECT_TRUE(closed->is_null());
  }
  EXPECT_TRUE(host->snapshot().sessions.empty());
}

TEST_F(DeviceCalls, AccessibilityIsTheReadersElementsAsJson) {
  // No hub runs yet: the reader's own text.
  auto none = run(DeviceCall::Accessibility{"emulator-5554"});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().text(), "The device hub is not running.");
  services.accessibility = [](DeviceHost&, const std::string& id) -> Result<std::vector<AxElement>> {
    if (id != "emulator-5554") return Failure("Device " + id + " was not found on host local.");
    return std::vector<AxElement>{{"OK", 0.25f, 0.5f, 0.5f, 0.125f}};
  };
  auto elements = run(DeviceCall::Accessibility{"emulator-5554"});
  ASSERT_TRUE(elements) << elements.error().text();
  ASSERT_TRUE(elements->is_array());
  ASSERT_EQ(elements->size(), 1u);
  EXPECT_EQ((*elements)[0], (AxElement{"OK", 0.25f, 0.5f, 0.5f, 0.125f}.serialize()));
  EXPECT_EQ(run(DeviceCall::Accessibility{"nope"}).error().text(), "Device nope was not found on host local.");
}

TEST_F(DeviceCalls, FailuresAreTheOperationsOwnTexts) {
  struct Case {
    DeviceCall::Kind kind;
    std::string error;
  } cases[] = {
      {DeviceCall::Screenshot{"nope"}, "Device nope was not found on host local."},
      {DeviceCall::Detail{"nope"}, "Device nope was not found on host local."},
      {DeviceCall::Open{"t1", "nope", false}, "Device nope was not found on host local."},
  };
  for (auto& c : cases) {
    auto r = run(c.kind);
    ASSERT_FALSE(r) << c.error;
    EXPECT_EQ(r.error().text(), c.error);
  }
  stand_in.set_flags({false, false, true});
  auto off = run(DeviceCall::Screenshot{"emulator-5554"});
  EXPECT_EQ(off.error().text(), "Device support is off. Enable it in the Device panel before installing or starting device tools.");
}

TEST_F(DeviceCalls, ConfiguringSupportOffStopsTheHubAndEmptiesTheState) {
  ASSERT_TRUE(run(DeviceCall::Open{"t1", "emulator-5554", false}));
  ASSERT_TRUE(host->running_hub());
  auto r = run(DeviceCall::Configure{false, std::nullopt, std::nullopt});
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ((*r)["host_status"], "disabled");
  EXPECT_EQ((*r)["devices"].size(), 0u);
  EXPECT_EQ((*r)["sessions"].size(), 0u);
  EXPECT_EQ((*r)["booting"].size(), 0u);
  EXPECT_FALSE(host->running_hub());
  EXPECT_FALSE(stand_in.services().settings().device_support);
  // Retry with support off gives the state as it is.
  EXPECT_EQ(*run(DeviceCall::Retry{}), host->snapshot().serialize());
}

}  // namespace
}  // namespace qc::device
