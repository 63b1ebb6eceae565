// A device view's state over calls the test answers: no hub and Reconnect, a hub being started
// that must not hold the view up, detail reads and actions (busy, failure, dropped), a read
// answered after a hide, the overlay's reads, the screenshot's name, folder and write, and the
// drawer's enabled states.

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtTest/QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "device/host/device_host.h"
#include "jobs/jobs.h"
#include "support/event_pump.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/device/view/device_view.h"
#include "ui/device/view/fake_calls.h"
#include "ui/device/view/local_device_calls.h"

namespace qc::ui {
namespace {

using test::detail_of;
using test::FakeCalls;

device::DeviceSummary pixel(std::string name = "Pixel 8") {
  device::DeviceSummary d;
  d.id = "emulator-5554";
  d.platform = device::Platform::Android;
  d.name = std::move(name);
  d.version = "Android 15";
  d.booted = true;
  return d;
}

class ViewState : public testing::Test {
 protected:
  void TearDown() override {
    view.reset();
    jobs.wait_idle();
  }
  DeviceView& make(device::DeviceSummary device = pixel(), QString host = "This Mac") {
    view = std::make_unique<DeviceView>(std::move(device), host, calls, jobs);
    return *view;
  }

  jobs::Jobs jobs;
  std::shared_ptr<FakeCalls> calls = std::make_shared<FakeCalls>();
  std::unique_ptr<DeviceView> view;
};

TEST_F(ViewState, NoHubFailsWithItsTextAndReconnectStartsTheStreamOnceThereIsOne) {
  DeviceView& v = make(pixel(), "");
  EXPECT_EQ(v.subtitle(), "Device host · Android 15") << "a host that is not known";
  EXPECT_EQ(v.stream_status(), device::StreamState::Connecting);
  v.set_active(false, true);
  EXPECT_EQ(v.stream_status(), device::StreamState::Failed);
  EXPECT_EQ(v.status_text(), "The device hub is not running. Refresh devices to start it.");
  EXPECT_FALSE(v.has_stream());

  // Still no hub: Reconnect finds none and says so again.
  v.reconnect();
  EXPECT_EQ(v.stream_status(), device::StreamState::Failed);
  EXPECT_FALSE(v.has_stream());

  // The hub runs now (nothing listens there: the thread keeps trying).
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:9", "", std::nullopt};
  v.reconnect();
  EXPECT_TRUE(v.has_stream());
  EXPECT_EQ(v.stream_status(), device::StreamState::Connecting);
  EXPECT_TRUE(v.input_disabled());
  // The connection is refused: Connecting with the reason, input down.
  ASSERT_TRUE(qc::test::pump_until([&] { return v.stream_error().has_value(); }, 60000));
  EXPECT_EQ(v.stream_status(), device::StreamState::Connecting);
  EXPECT_FALSE(v.input_ok());
}

TEST_F(ViewState, ShowingTheViewDoesNotWaitForAHubBeingStarted) {
  device::DeviceHost host(device::HostServices{});
  auto local = std::make_shared<LocalDeviceCalls>(host);
  DeviceView v(pixel(), "Here", local, jobs);
  // What an install or a hub restart holds while it runs.
  std::promise<void> held;
  std::atomic<bool> done{false};
  std::thread starter([&] {
    std::scoped_lock locks(host.operation_lock(), host.start_lock());
    held.set_value();
    for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  held.get_future().wait();
  const auto before = std::chrono::steady_clock::now();
  v.set_active(false, true);
  const auto took = std::chrono::steady_clock::now() - before;
  done = true;
  starter.join();
  EXPECT_LT(took, std::chrono::seconds(20)) << "the view waited for the start";
  EXPECT_EQ(v.stream_status(), device::StreamState::Failed);
  EXPECT_EQ(v.status_text(), "The device hub is not running. Refresh devices to start it.");
  v.set_active(false, false);
  jobs.wait_idle();
}

TEST_F(ViewState, AFailedActionKeepsTheLastDetailAndShowsItsText) {
  calls->detail_result = detail_of(false);
  DeviceView& v = make();
  v.run_action(device::Action{device::action::SetAppearance{true}});
  jobs.wait_idle();
  EXPECT_TRUE(calls->taken_actions().empty()) << "before the first detail an action is dropped";

  v.set_active(false, true);
  jobs.wait_idle();
  ASSERT_TRUE(v.has_detail());
  EXPECT_FALSE(v.settings_busy());

  calls->action_result = Failure("Device set appearance failed", "adb: device offline");
  calls->close_gate();
  v.toggleAppearance();
  EXPECT_TRUE(v.action_busy());
  EXPECT_TRUE(v.settings_busy());
  EXPECT_TRUE(v.drawer()->disabled());
  v.run_action(device::Action{device::action::SetTextSize{device::TextSize::Large}});  // busy: dropped
  calls->open_gate();
  jobs.wait_idle();
  EXPECT_FALSE(v.action_busy());
  ASSERT_EQ(calls->taken_actions().size(), 1u);
  EXPECT_EQ(calls->taken_actions()[0], (device::Action{device::action::SetAppearance{true}}));
  ASSERT_TRUE(v.has_detail());
  EXPECT_EQ(v.current_detail()->settings.dark, false) << "the last detail stays";
  EXPECT_EQ(v.action_error_text(), "Device set appearance failed: adb: device offline");

  // The next action clears the text; its detail replaces the old one.
  calls->action_result = detail_of(true);
  v.toggleAppearance();
  EXPECT_TRUE(v.action_error_text().isEmpty());
  jobs.wait_idle();
  EXPECT_TRUE(v.dark());
}

TEST_F(ViewState, AFailedDetailReadClearsTheDetailUntilAReadSucceeds) {
  calls->detail_result = Failure("Device emulator-5554 was not found on host local.");
  DeviceView& v = make();
  v.set_active(false, true);
  jobs.wait_idle();
  EXPECT_FALSE(v.has_detail());
  EXPECT_EQ(v.action_error_text(), "Device emulator-5554 was not found on host local.");
  EXPECT_TRUE(v.drawer()->disabled());

  calls->detail_result = detail_of(true);
  v.set_active(false, false);
  v.set_active(false, true);
  jobs.wait_idle();
  EXPECT_TRUE(v.has_detail());
  EXPECT_TRUE(v.action_error_text().isEmpty());
}

TEST_F(ViewState, AReadAnsweredAfterTheViewWasHiddenChangesNothing) {
  calls->detail_result = detail_of(true);
  DeviceView& v = make();
  calls->close_gate();
  v.set_active(false, true);
  v.set_active(true, false);
  EXPECT_TRUE(v.compact());
  calls->open_gate();
  jobs.wait_idle();
  EXPECT_EQ(calls->detail_reads(), 1);
  EXPECT_FALSE(v.has_detail());
  // Same visibility again: only the compact flag changes, nothing is read.
  v.set_active(false, false);
  jobs.wait_idle();
  EXPECT_FALSE(v.compact());
  EXPECT_EQ(calls->detail_reads(), 1);
}

TEST_F(ViewState, TheOverlayReadsOnlyWhileOnAndShownAndEmptiesWhenOff) {
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:9", "", std::nullopt};
  calls->ax_result = std::vector<device::AxElement>{{"OK", 0.1f, 0.2f, 0.3f, 0.4f}, {"", 0, 0, 1, 0.5f}};
  DeviceView& v = make();
  v.toggleAxOverlay();
  EXPECT_FALSE(v.ax_overlay()) << "no stream yet: the switch does nothing";
  v.set_active(false, true);
  jobs.wait_idle();
  EXPECT_EQ(calls->tree_reads(), 0);
  v.toggleAxOverlay();
  jobs.wait_idle();
  EXPECT_EQ(calls->tree_reads(), 1);
  ASSERT_EQ(v.ax_boxes()->rowCount(), 2);
  EXPECT_EQ(v.ax_boxes()->data(v.ax_boxes()->index(0), AxBoxes::LabelRole).toString(), "OK");
  // Every 1.5 s while shown.
  ASSERT_TRUE(qc::test::pump_until([&] { return calls->tree_reads() >= 2; }, 60000));
  v.toggleAxOverlay();
  EXPECT_EQ(v.ax_boxes()->rowCount(), 0);
  const int reads = calls->tree_reads();
  QTest::qWait(1800);  // longer than one period: no read comes once it is off
  jobs.wait_idle();
  EXPECT_LE(calls->tree_reads(), reads + 1) << "at most the read that was already running";
  EXPECT_EQ(v.ax_boxes()->rowCount(), 0);
}

TEST_F(ViewState, TheScreenshotIsNamedAfterTheDeviceAndSavedWhereTheUserSaid) {
  qc::test::TempDir home;
  qc::test::ScopedEnv env("HOME", home.path().c_str());
  DeviceView& v = make(pixel("Pixel 8 Pro (API 35)"));
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  const QString name = v.screenshot_name();
  ASSERT_TRUE(name.startsWith("Pixel-8-Pro--API-35--")) << name.toStdString();
  ASSERT_TRUE(name.endsWith(".png"));
  const qint64 ms = name.mid(21, name.size() - 25).toLongLong();
  EXPECT_GE(ms, before);
  EXPECT_EQ(v.screenshot_folder(), QString::fromStdString(home.path().string())) << "no Downloads: HOME";
  std::filesystem::create_directories(home.path() / "Downloads");
  EXPECT_EQ(v.screenshot_folder(), QString::fromStdString((home.path() / "Downloads").string()));

  v.beginScreenshot();
  EXPECT_FALSE(v.screenshot_busy()) << "not while hidden";
  v.set_active(false, true);
  jobs.wait_idle();
  v.beginScreenshot();
  EXPECT_TRUE(v.screenshot_busy());
  v.finishScreenshot("");  // cancelled
  EXPECT_FALSE(v.screenshot_busy());
  EXPECT_TRUE(v.action_error_text().isEmpty());

  const auto path = home.path() / "Downloads" / "shot.png";
  { std::ofstream(path) << "an older file, longer than the new one"; }
  v.beginScreenshot();
  v.finishScreenshot(QString::fromStdString(path.string()));
  jobs.wait_idle();
  EXPECT_FALSE(v.screenshot_busy());
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\x89PNG-bytes") << "replaced whole";

  calls->screenshot_result = Failure("Device screenshot failed: Could not communicate with device support. (x)");
  v.beginScreenshot();
  v.finishScreenshot(QString::fromStdString(path.string()));
  jobs.wait_idle();
  EXPECT_EQ(v.action_error_text(), "Device screenshot failed: Could not communicate with device support. (x)");

  calls->screenshot_result = std::string("png");
  v.beginScreenshot();
  v.finishScreenshot(QString::fromStdString((home.path() / "missing" / "shot.png").string()));
  jobs.wait_idle();
  EXPECT_TRUE(v.action_error_text().startsWith("Could not write")) << v.action_error_text().toStdString();
}

struct DrawerCase {
  const char* name;
  device::Platform platform;
  std::optional<device::Detail> detail;
  bool busy, visible, stream;
  DrawerInputs inputs;
  DrawerEnabled want;
};

TEST(DrawerEnabledStates, EachControlByTheViewsStateAndItsInputs) {
  using device::Platform;
  device::Detail glass = detail_of(false, "com.example.app");
  glass.settings.liquid_glass_tinted = true;
  const DrawerInputs typed{" https://x ", "com.app", "90", "-180", "", "Hi"};
  const DrawerInputs blank{"   ", "", "90.0001", "0", "", "  "};
  const std::vector<DrawerCase> cases = {
      {"before the first detail", Platform::Ios, std::nullopt, false, true, true, typed,
       {true, false, false, false, false, false, false, true}},
      {"while an action runs", Platform::Ios, glass, true, true, true, typed,
       {true, false, false, false, false, false, false, true}},
      {"hidden", Platform::Ios, glass, false, false, false, typed, {true, false, false, false, false, false, false, false}},
      {"iOS with everything typed", Platform::Ios, glass, false, true, true, typed,
       {false, true, true, true, true, true, true, true}},
      {"blank inputs and no foreground", Platform::Ios, detail_of(false), false, true, true, blank,
       {false, false, false, false, false, false, false, true}},
      {"typed app id without a foreground", Platform::Ios, detail_of(false), false, true, false,
       DrawerInputs{"", "", "abc", "1", " com.typed ", "x"}, {false, false, false, false, false, true, false, false}},
      {"Android has no Liquid Glass or push", Platform::Android, glass, false, true, true, typed,
       {false, true, true, false, true, true, false, true}},
      {"inf is no coordinate", Platform::Android, glass, false, true, true,
       DrawerInputs{"", "", "inf", "0", "", ""}, {false, false, false, false, false, true, false, true}},
      {"12.5 in spaces is", Platform::Android, glass, false, true, true, DrawerInputs{"", "", " 12.5 ", "-0", "", ""},
       {false, false, false, false, true, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawer_enabled(c.platform, c.detail, c.busy, c.visible, c.stream, c.inputs), c.want);
  }
}

TEST(DrawerRowsTable, SwitchRowsByPlatformWithUnreportedValuesDisabled) {
  device::Detail d = detail_of(true);
  d.settings.voice_over = true;  // reduce_motion false, network true; the rest unreported
  const auto ios = toggle_rows(device::Platform::Ios, d, false);
  ASSERT_EQ(ios.size(), 5u);
  EXPECT_EQ(ios[0], (ToggleRow{"Reduce Motion", device::DeviceToggle::ReduceMotion, false, true}));
  EXPECT_EQ(ios[1], (ToggleRow{"Increase Contrast", device::DeviceToggle::IncreaseContrast, false, false}));
  EXPECT_EQ(ios[4], (ToggleRow{"VoiceOver", device::DeviceToggle::VoiceOver, true, true}));
  const auto android = toggle_rows(device::Platform::Android, d, false);
  ASSERT_EQ(android.size(), 2u);
  EXPECT_EQ(android[1], (ToggleRow{"Network", device::DeviceToggle::NetworkEnabled, true, true}));
  for (const auto& r : toggle_rows(device::Platform::Android, d, true)) EXPECT_FALSE(r.enabled) << "drawer disabled";
  for (const auto& r : toggle_rows(device::Platform::Ios, std::nullopt, false)) EXPECT_FALSE(r.on || r.enabled);
}

TEST_F(ViewState, DrawerControlsSendTheirActionsAndEmptyTheirInputs) {
  calls->detail_result = detail_of(false, "com.fg");
  calls->action_result = calls->detail_result;
  device::DeviceSummary iphone = pixel("iPhone 16");
  iphone.platform = device::Platform::Ios;
  DeviceView& v = make(iphone);
  v.set_active(false, true);
  jobs.wait_idle();
  DeviceDrawer& d = *v.drawer();
  EXPECT_EQ(d.launch_placeholder(), "Bundle ID to launch");
  EXPECT_EQ(d.text_size_label(), "Default");
  EXPECT_EQ(d.color_filter_label(), "Unknown");
  auto last = [&] { jobs.wait_idle(); return calls->taken_actions().back(); };

  d.choosePreset(1);
  EXPECT_EQ(d.latitude(), "40.7128");
  EXPECT_EQ(d.longitude(), "-74.006");
  EXPECT_EQ(last(), (device::Action{device::action::SetLocation{40.7128, -74.006}}));
  d.clearLocation();
  EXPECT_TRUE(d.latitude().isEmpty() && d.longitude().isEmpty());
  EXPECT_EQ(last(), (device::Action{device::action::ClearLocation{}}));

  d.choosePermission(6);
  EXPECT_EQ(d.permission_label(), "Location");
  d.set_app_id("  com.typed ");
  d.decidePermission("grant");
  EXPECT_EQ(last(), (device::Action{device::action::SetPermission{"com.typed", "location", "grant"}}));
  EXPECT_EQ(d.app_id(), "  com.typed ") << "left as typed";

  d.set_url("  myapp://x ");
  d.openUrl();
  EXPECT_TRUE(d.url().isEmpty()) << "emptied once handed over";
  EXPECT_EQ(last(), (device::Action{device::action::OpenUrl{"myapp://x"}}));

  calls->action_result = Failure("push failed");
  d.set_alert(" Hello ");
  d.sendPush();
  EXPECT_TRUE(d.alert().isEmpty()) << "emptied even though it will fail";
  EXPECT_EQ(last(), (device::Action{device::action::SendPush{"com.fg", "Hello"}}));
  EXPECT_EQ(v.action_error_text(), "push failed");

  calls->action_result = calls->detail_result;
  d.relaunch();
  EXPECT_EQ(last(), (device::Action{device::action::LaunchApp{"com.fg"}})) << "no terminate first";
  d.toggle(int(device::DeviceToggle::ReduceMotion));
  EXPECT_EQ(last(), (device::Action{device::action::SetToggle{device::DeviceToggle::ReduceMotion, true}}));
  const auto count = calls->taken_actions().size();
  d.toggle(int(device::DeviceToggle::VoiceOver));  // not reported: nothing
  d.setLiquidGlass(true);                          // not reported: nothing
  jobs.wait_idle();
  EXPECT_EQ(calls->taken_actions().size(), count);
}

}  // namespace
}  // namespace qc::ui
