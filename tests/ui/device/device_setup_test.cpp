// The device setup: platform checks, the hub and agent status lines, the switches' values and
// guards, the busy and error sequences, the steps; and the settings window's device controls.
#include <gtest/gtest.h>

#include "device_samples.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include "device/device_watch.h"
#include "jobs/jobs.h"
#include "remote/remote_device_link.h"
#include "ui/device/device_setup.h"

namespace qc::ui {
namespace {

using test::ensure_app;

using device::HostStatus;
using device::Platform;


device::State with(HostStatus status, std::vector<device::PlatformAvailability> platforms = {}) {
  device::State s;
  s.enabled = status != HostStatus::Disabled;
  s.host_status = status;
  device::HostSummary h;
  h.platforms = std::move(platforms);
  s.hosts = {h};
  return s;
}

TEST(PlatformCheck, EachCaseOfBothPlatforms) {
  struct Case {
    const char* what;
    device::State state;
    Platform platform;
    bool usable;
    std::string text;
  };
  device::State ready_android = with(HostStatus::Ready, {{Platform::Android, true, std::nullopt}});
  device::State listed = ready_android;
  device::DeviceSummary pixel;
  pixel.platform = Platform::Android;
  listed.devices = {pixel};
  const Case cases[] = {
      {"available while starting", with(HostStatus::Starting, {{Platform::Ios, true, std::nullopt}}), Platform::Ios,
       true, "Xcode and iOS Simulator are available."},
      {"ready with a device", listed, Platform::Android, true, "The Android SDK and Emulator are available."},
      {"ready without a device", ready_android, Platform::Android, false,
       "The Android SDK is installed, but no virtual device exists. Create one in Android Studio → Device Manager."},
      {"ready without a simulator", with(HostStatus::Ready, {{Platform::Ios, true, std::nullopt}}), Platform::Ios,
       false, "Xcode is installed, but no iOS Simulator is available. Install a runtime in Xcode Settings → Components."},
      {"unavailable with its reason", with(HostStatus::Idle, {{Platform::Ios, false, "iOS Simulators need macOS."}}),
       Platform::Ios, false, "iOS Simulators need macOS."},
      {"unavailable without a reason", with(HostStatus::Idle, {{Platform::Android, false, std::nullopt}}),
       Platform::Android, false, "Android support was not detected."},
      {"no entry at all", with(HostStatus::Idle), Platform::Ios, false, "iOS support was not detected."},
  };
  for (const Case& c : cases) {
    const auto [usable, text] = platform_check(c.state, c.platform);
    EXPECT_EQ(usable, c.usable) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
}

TEST(SetupStatusRows, HubAndAgentLines) {
  struct Case {
    HostStatus status;
    std::optional<SetupAction> pending;
    SetupStatus hub;
    SetupStatus agent;
  };
  const SetupStatus none;
  const Case cases[] = {
      {HostStatus::Installing, SetupAction::Hub, {true, true, "Installing device hub…"}, none},
      {HostStatus::Starting, SetupAction::Hub, {true, true, "Starting device hub…"}, none},
      {HostStatus::Ready, SetupAction::Hub, {true, true, "Updating device hub…"}, {true, false, "Agent tools are ready."}},
      {HostStatus::Installing, std::nullopt, {true, true, "Installing device hub…"}, none},
      {HostStatus::Installing, SetupAction::Agent, none, {true, true, "Installing agent tools…"}},
      {HostStatus::Starting, SetupAction::Agent, none, {true, true, "Starting agent tools…"}},
      {HostStatus::Ready, SetupAction::Agent, {true, false, "Device hub is ready."}, {true, true, "Updating agent access…"}},
      {HostStatus::Ready, std::nullopt, {true, false, "Device hub is ready."}, {true, false, "Agent tools are ready."}},
      {HostStatus::Idle, std::nullopt, none, none},
  };
  for (const Case& c : cases) {
    device::State s = with(c.status);
    s.agent_access = true;
    s.hosts[0].agent_device_installed = true;
    EXPECT_EQ(hub_status(s, c.pending), c.hub) << device::wire_name(c.status);
    EXPECT_EQ(agent_status(s, c.pending), c.agent) << device::wire_name(c.status);
  }
}

struct SetupFixture : ::testing::Test {
  void SetUp() override { ensure_app(); }
  DeviceWatch watch;
  jobs::Jobs jobs;
  std::vector<DeviceConfiguration> stored;
  DeviceBackend local() {
    return DeviceBackend(LocalDevices{nullptr, [this](const DeviceConfiguration& v) { stored.push_back(v); }}, &jobs);
  }
  void state(device::State s) {
    s.onboarding_completed = true;
    watch.set_local(std::move(s));
  }
};

TEST_F(SetupFixture, TheHubSwitchThroughInstallingToReady) {
  state(with(HostStatus::Disabled));
  DeviceSetup setup(local(), &watch);
  EXPECT_FALSE(setup.hub_on());
  EXPECT_FALSE(setup.hub_status_shown());
  EXPECT_FALSE(setup.continue_enabled());
  EXPECT_FALSE(setup.show_simulator_card()) << "support off counts as a platform present";

  setup.toggleHub();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], (DeviceConfiguration{true, std::nullopt, std::nullopt}));
  EXPECT_EQ(setup.pending(), SetupAction::Hub);
  state(with(HostStatus::Installing));
  EXPECT_TRUE(setup.hub_status_busy());
  EXPECT_EQ(setup.hub_status_text(), "Installing device hub…");
  setup.toggleHub();
  EXPECT_EQ(stored.size(), 1u) << "refused while pending";
  setup.toggleAgent();
  EXPECT_EQ(stored.size(), 1u) << "the agent switch too";
  state(with(HostStatus::Ready, {{Platform::Android, true, std::nullopt}}));
  EXPECT_FALSE(setup.continue_enabled()) << "still pending";
  jobs.wait_idle();
  EXPECT_FALSE(setup.pending());
  EXPECT_FALSE(setup.hub_status_busy());
  EXPECT_EQ(setup.hub_status_text(), "Device hub is ready.");
  EXPECT_TRUE(setup.continue_enabled());

  // Off again takes agent access away too.
  setup.toggleHub();
  EXPECT_EQ(stored.back(), (DeviceConfiguration{false, false, std::nullopt}));
  jobs.wait_idle();
}

TEST_F(SetupFixture, NoPlatformShowsTheSimulatorCardOnTheFirstStep) {
  state(with(HostStatus::Ready, {{Platform::Ios, false, "iOS Simulators need macOS with Xcode."},
                                 {Platform::Android, false, std::nullopt}}));
  DeviceSetup setup(local(), &watch);
  EXPECT_TRUE(setup.show_simulator_card());
  EXPECT_EQ(setup.ios_text(), "iOS Simulators need macOS with Xcode.");
  EXPECT_EQ(setup.android_text(), "Android support was not detected.");
  EXPECT_TRUE(setup.check_enabled());
  setup.check();
  EXPECT_EQ(setup.check_label(), "Checking…");
  EXPECT_FALSE(setup.check_enabled());
  EXPECT_FALSE(setup.back_enabled());
  jobs.wait_idle();
  EXPECT_EQ(setup.check_label(), "Check again");
}

TEST_F(SetupFixture, StepsPillsAndDone) {
  state(with(HostStatus::Ready, {{Platform::Android, true, std::nullopt}}));
  DeviceSetup setup(local(), &watch);
  QSignalSpy closed(&setup, &DialogContent::closeRequested);
  setup.next();
  setup.next();
  EXPECT_EQ(setup.step(), 2);
  setup.pickStep(1);
  EXPECT_EQ(setup.step(), 1);
  setup.pickStep(2);
  EXPECT_EQ(setup.step(), 1) << "a later step's pill does nothing";
  setup.back();
  EXPECT_EQ(setup.step(), 0);
  setup.next();
  setup.next();

  // Agent switch: only agent access changes.
  setup.toggleAgent();
  EXPECT_EQ(stored.back(), (DeviceConfiguration{std::nullopt, true, std::nullopt}));
  jobs.wait_idle();

  setup.done();
  EXPECT_EQ(stored.back(), (DeviceConfiguration{std::nullopt, std::nullopt, true}));
  EXPECT_EQ(setup.done_label(), "Saving…");
  EXPECT_FALSE(setup.continue_enabled());
  EXPECT_FALSE(setup.back_enabled());
  EXPECT_EQ(closed.count(), 0);
  jobs.wait_idle();
  EXPECT_EQ(closed.count(), 1) << "saved: the dialog closes";
}

TEST_F(SetupFixture, ALinkedMachineThatFailsKeepsTheDialogOpen) {
  auto linked = std::make_shared<LinkedDevices>();
  linked->host_id = "mac";
  linked->label = "Studio Mac";
  linked->link = std::make_shared<remote::RemoteDeviceLink>("Studio Mac", [](remote::ClientMessage) {});
  DeviceSetup placeholder(DeviceBackend(linked, &jobs), &watch);
  // Before its first report: starting, support on, no hosts.
  EXPECT_TRUE(placeholder.hub_status_busy());
  EXPECT_EQ(placeholder.hub_status_text(), "Starting device hub…");
  EXPECT_FALSE(placeholder.continue_enabled());
  EXPECT_TRUE(placeholder.show_simulator_card());
  EXPECT_EQ(placeholder.ios_text(), "iOS support was not detected.");

  device::State ready = with(HostStatus::Ready, {{Platform::Android, true, std::nullopt}});
  ready.onboarding_completed = true;
  watch.set_remote("mac", ready, "Studio Mac");
  DeviceSetup setup(DeviceBackend(linked, &jobs), &watch);
  QSignalSpy closed(&setup, &DialogContent::closeRequested);
  setup.next();
  setup.next();
  setup.done();
  EXPECT_EQ(setup.done_label(), "Saving…");
  jobs.wait_idle();
  EXPECT_EQ(setup.done_label(), "Done");
  EXPECT_FALSE(setup.pending());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(stored.empty()) << "a linked machine's settings are its own";
}

}  // namespace
}  // namespace qc::ui
