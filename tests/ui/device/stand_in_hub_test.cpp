// The setup and the panel against the stand-in device hub: switching the hub on walks through
// installing and starting to ready, "Start" on a row boots the device into a tab, power off
// closes it, a tab's view goes live with the hub's emulator frames and closing the tab ends the
// stream, and a thread's devices released without a shutdown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <cmath>

#include "device/device_watch.h"
#include "device/host/agent_daemon.h"
#include "device/mod/hub/device_support.h"
#include "device/mod/hub/device_operations.h"
#include "device/stand_in_hub/stand_in.h"
#include "jobs/jobs.h"
#include "ui/device/device_panel.h"
#include "ui/device/device_setup.h"
#include "device/stream/stream_fixture.h"
#include "support/event_pump.h"
#include "support/theme_switch.h"
#include "ui/device/view/device_screen.h"
#include "ui/device/view/device_view.h"
#include "ui/device/view/local_device_calls.h"
#include "ui/metal/qml_scene.h"
#include "ui/metal/theme.h"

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

const char* kPanelScene = R"(
import QtQuick
import Quorline.Device
Window {
    width: 640; height: 820
    DevicePanelView { height: parent.height; model: testPanel }
}
)";

// Frame N of the clip is a flat grey of level 16 + 7N: the painted grey names the frame.
constexpr int kClipFrames = 30;
constexpr double kGreyStep = 255.0 / 219 * 7;

TEST_F(StandInPanel, AnOpenedDeviceGoesLiveInItsTabAndClosingTheTabEndsTheStream) {
  const auto clip = stand_in.root / "index.h264";
  ASSERT_TRUE(device::test::ffmpeg(
      "-f lavfi -i \"nullsrc=size=240x480:rate=30,format=yuv420p,geq=lum='16+7*N':cb=128:cr=128\" -frames:v " +
      std::to_string(kClipFrames) + " -c:v libx264 -profile:v baseline -bf 0 -g 10 -x264-params aud=1 -pix_fmt yuv420p " +
      clip.string()));
  test::write_file(stand_in.script(), R"({"devices":)" + list(true) + R"(,"emulator":{"clip":")" + clip.string() +
                                          R"(","fps":20}})");
  // Set up already: the hub installed and running.
  stand_in.set_flags({true, false, true});
  auto configured = backend().configure({true, std::nullopt, true});
  ASSERT_TRUE(configured) << configured.error().text();

  metal::ThemeState theme;
  test::set_theme(theme, "graphite", true);
  DevicePanelServices services;
  services.watch = &watch;
  services.make_view = [this](const device::DeviceSummary& d, const DeviceBackend&) -> DeviceTabView* {
    return new LiveDeviceView(new DeviceView(d, "This machine", std::make_shared<LocalDeviceCalls>(*host), jobs));
  };
  DevicePanel panel("t1", backend(), services);
  metal::testing::QmlScene scene(QByteArray(kPanelScene), QUrl(QStringLiteral("qrc:/test/PanelScene.qml")), &theme,
                                 [&](QQmlEngine& e) { e.rootContext()->setContextProperty("testPanel", &panel); });
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  panel.set_visible(true, false);
  ASSERT_TRUE(until([&] { return panel.device_rows().rows().size() == 1; })) << panel.body_kind().toStdString();
  EXPECT_EQ(panel.device_rows().rows()[0].value(Qt::UserRole + 4).toString(), "Open");
  panel.openRow("Pixel_8");
  ASSERT_TRUE(until([&] { return !panel.opening(); }));
  ASSERT_EQ(panel.error_text(), "");
  auto* live = qobject_cast<LiveDeviceView*>(panel.active_view());
  ASSERT_NE(live, nullptr);
  DeviceView* view = live->view();

  DeviceScreen* screen = nullptr;
  ASSERT_TRUE(qc::test::pump_until(
      [&] {
        screen = qobject_cast<DeviceScreen*>(scene.item("device-screen"));
        return screen && view->stream_status() == device::StreamState::Live && screen->shown_frame() != 0;
      },
      120000))
      << (view->stream_error() ? *view->stream_error() : "no screen");
  EXPECT_NEAR(screen->width() / screen->height(), 240.0 / 480, 0.01) << "the stream's screen shape";

  // The grey at the screen's middle, as the window shows it, is one of the clip's frames.
  auto painted = [&] {
    const QImage img = scene.grab();
    const QPoint mid = screen->mapToScene(QPointF(screen->width() / 2, screen->height() / 2)).toPoint();
    return double(qGreen(img.pixel(mid)));
  };
  auto index_of = [](double grey) { return int(std::lround(grey / kGreyStep)); };
  const double first = painted();
  EXPECT_NEAR(first, index_of(first) * kGreyStep, 3.0) << "painted grey " << first << " is no frame of the clip";
  EXPECT_LT(index_of(first), kClipFrames);
  double later = first;
  ASSERT_TRUE(qc::test::pump_until([&] { return index_of(later = painted()) != index_of(first); }, 60000))
      << "the picture never moved on from frame " << index_of(first);
  EXPECT_NEAR(later, index_of(later) * kGreyStep, 3.0);
  auto logged = [&](const std::string& line) {
    const auto requests = stand_in.hub_requests();
    return std::find(requests.begin(), requests.end(), line) != requests.end();
  };
  EXPECT_TRUE(logged("emu-open Pixel_8"));
  EXPECT_FALSE(logged("emu closed Pixel_8"));

  // Closing the tab lets the stream go; the device itself keeps running.
  QPointer<DeviceView> gone(view);
  panel.close_tab(panel.active());
  ASSERT_TRUE(qc::test::pump_until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return gone.isNull() && logged("emu closed Pixel_8");
  }, 60000)) << "view " << (gone ? "kept" : "gone") << "; " << test::read_file(stand_in.hub_log());
  EXPECT_EQ(panel.active_view(), nullptr);
  EXPECT_EQ(panel.tab_list().size(), 1u);
  const auto requests = stand_in.hub_requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const std::string& l) { return l.find("shutdown") != std::string::npos; }),
            0);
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
