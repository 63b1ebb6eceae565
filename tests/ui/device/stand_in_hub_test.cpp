// The setup and the panel against the stand-in device hub: switching the hub on walks through
// installing and starting to ready, "Start" on a row boots the device into a tab, power off
// closes it, and a thread's devices released without a shutdown.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

#include "device/device_watch.h"
#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_support.h"
#include "device/mod/hub/device_operations.h"
#include "device/stand_in_hub/stand_in.h"
#include "jobs/jobs.h"
#include "ui/device/device_panel.h"
#include "ui/device/device_setup.h"

namespace qc::ui {
namespace {

std::string list(bool booted) {
  return R"({"simulators":[],"emulators":[{"id":"Pixel_8","name":"Pixel 8","version":"14",)"
         R"("platform":"android","booted":)" +
         std::string(booted ? "true" : "false") + "}]}";
}
// The hub's script: the emulator stopped, running once booted.
std::string devices(bool booted) {
  return R"({"devices":)" + list(booted) + R"(,"devicesAfterBoot":)" + list(true) + "}";
}

struct StandInPanel : ::testing::Test {
  test::StandIn stand_in;
  std::unique_ptr<device::DeviceHost> host;
  DeviceWatch watch;
  jobs::Jobs jobs;

  void SetUp() override {
    test::ensure_core_app();
    stand_in.set_flags({false, false, false});
    host = std::make_unique<device::DeviceHost>(stand_in.services());
    watch.install(*host);
  }
  void TearDown() override {
    jobs.wait_idle();
    device::stop_device_host(*host);
  }
  DeviceBackend backend() {
    LocalDevices local;
    local.host = host.get();
    local.store = [this](const DeviceConfiguration& v) {
      device::DeviceFlags f;
      {
        std::lock_guard lock(stand_in.flags_mu);
        f = stand_in.flags;
      }
      if (v.device_support) f.device_support = *v.device_support;
      if (v.agent_access) f.agent_access = *v.agent_access;
      if (v.setup_completed) f.onboarding_completed = *v.setup_completed;
      stand_in.set_flags(f);
    };
    return DeviceBackend(local, &jobs);
  }
  template <class F>
  bool until(F&& done) {
    return test::eventually([&] {
      QCoreApplication::processEvents();
      return done();
    }, std::chrono::seconds(120));
  }
};

TEST_F(StandInPanel, SetupThenStartOpensATabThenPowerOff) {
  test::write_file(stand_in.script(), devices(false));
  DeviceSetup setup(backend(), &watch);
  std::vector<std::string> lines;
  QObject::connect(&watch, &DeviceWatch::changed, [&] {
    const std::string t = setup.hub_status_text().toStdString();
    if (!t.empty() && (lines.empty() || lines.back() != t)) lines.push_back(t);
  });
  EXPECT_FALSE(setup.continue_enabled());
  setup.toggleHub();
  ASSERT_TRUE(until([&] { return !setup.pending() && setup.continue_enabled(); })) << setup.failure_text().toStdString();
  EXPECT_EQ(setup.hub_status_text(), "Device hub is ready.");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Installing device hub…"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Starting device hub…"), lines.end());
  EXPECT_TRUE(setup.android_usable()) << setup.android_text().toStdString();
  setup.next();
  setup.next();
  setup.done();
  ASSERT_TRUE(until([&] { return !setup.pending(); }));
  EXPECT_TRUE(watch.local().onboarding_completed);

  DevicePanelServices services;
  services.watch = &watch;
  DevicePanel panel("t1", backend(), services);
  panel.set_visible(true, false);
  ASSERT_TRUE(until([&] { return panel.device_rows().rows().size() == 1; })) << panel.body_kind().toStdString();
  const auto& row = panel.device_rows().rows()[0];
  EXPECT_EQ(row.value(Qt::UserRole + 4).toString(), "Start");
  panel.openRow("Pixel_8");
  EXPECT_EQ(panel.loading_status(), "Starting device…");
  ASSERT_TRUE(until([&] { return !panel.opening(); }));
  EXPECT_EQ(panel.error_text(), "");
  ASSERT_NE(panel.active_view(), nullptr);
  EXPECT_EQ(panel.tab_title(panel.active()), "Pixel 8");
  EXPECT_EQ(host->sessions_for_thread("t1").size(), 1u);

  // A second device_open of the same device (an agent's tool) keeps the one tab.
  panel.show_device(panel.active_view()->device(), false);
  EXPECT_EQ(panel.tab_list().size(), 1u);

  panel.handle_view_event(panel.active_view(), DeviceViewEvent::PowerOff);
  ASSERT_TRUE(until([&] { return panel.active_view() == nullptr || !panel.error_text().isEmpty(); }));
  EXPECT_EQ(panel.error_text(), "");
  EXPECT_TRUE(host->sessions_for_thread("t1").empty());
  const auto requests = stand_in.hub_requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const std::string& l) { return l.starts_with("POST /api/devices/shutdown"); }),
            1);
}

TEST_F(StandInPanel, NoHubRunningAndAThreadReleasedWithoutShutdown) {
  stand_in.set_flags({true, false, true});
  test::write_file(stand_in.script(), devices(true));
  ASSERT_TRUE(device::open_device(*host, "t1", "Pixel_8", true));
  const auto before = stand_in.hub_requests().size();
  auto closed = backend().close("t1", std::nullopt, false);
  ASSERT_TRUE(closed) << closed.error().text();
  EXPECT_TRUE(host->sessions_for_thread("t1").empty());
  const auto requests = stand_in.hub_requests();
  for (std::size_t i = before; i < requests.size(); ++i)
    EXPECT_FALSE(requests[i].find("shutdown") != std::string::npos) << requests[i];
}

}  // namespace
}  // namespace qc::ui
