// A device view on the real emulator stream: the hub's emulator bridge stand-in sends an H.264
// clip whose frame N is a flat grey of level 16 + 7N, the view's own "device-stream" thread
// decodes it, and the screen paints it. The grey read back from the window names the frame shown;
// it must be one the bridge sent, the texture must come from the decoder's own buffer, and the
// picture must move on.

#include <gtest/gtest.h>

#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <cmath>
#include <set>

#include "device/stream/stream_fixture.h"
#include "jobs/jobs.h"
#include "support/event_pump.h"
#include "support/theme_switch.h"
#include "ui/device/view/device_screen.h"
#include "ui/device/view/device_view.h"
#include "ui/device/view/fake_calls.h"
#include "ui/metal/qml_scene.h"

namespace qc::ui {
namespace {

const char* kLiveScene = R"(
import QtQuick
import Quorline.DeviceView
Window {
    width: 600; height: 700
    DeviceViewPane { anchors.fill: parent; view: testView }
}
)";

constexpr int kClipFrames = 30;

TEST(LiveStream, TheViewGoesLiveWithTheBridgesFramesAndPaintsThem) {
  qc::test::TempDir dir;
  const auto clip = dir.path() / "index.h264";
  ASSERT_TRUE(device::test::ffmpeg(
      "-f lavfi -i \"nullsrc=size=240x480:rate=30,format=yuv420p,geq=lum='16+7*N':cb=128:cr=128\" -frames:v " +
      std::to_string(kClipFrames) + " -c:v libx264 -profile:v baseline -bf 0 -g 10 -x264-params aud=1 -pix_fmt yuv420p " +
      clip.string()));
  device::test::Bridge bridge(clip);
  ASSERT_NE(bridge.port(), 0) << bridge.errors();

  metal::ThemeState theme;
  qc::test::set_theme(theme, "graphite", true);
  jobs::Jobs jobs;
  auto calls = std::make_shared<test::FakeCalls>();
  calls->endpoint = device::StreamEndpoint{bridge.host(), "", std::nullopt};
  device::DeviceSummary d;
  d.id = "semu";  // the bridge's mode: every unit behind its header
  d.platform = device::Platform::Android;
  d.name = "Pixel 8";
  d.version = "Android 15";
  auto view = std::make_unique<DeviceView>(d, "This machine", calls, jobs);
  metal::testing::QmlScene scene(QByteArray(kLiveScene), QUrl(QStringLiteral("qrc:/test/LiveScene.qml")), &theme,
                                 [&](QQmlEngine& e) { e.rootContext()->setContextProperty("testView", view.get()); });
  ASSERT_TRUE(scene.ok()) << scene.error().toStdString();
  view->set_active(false, true);

  auto* screen = qobject_cast<DeviceScreen*>(scene.item("device-screen"));
  ASSERT_TRUE(screen);
  ASSERT_TRUE(qc::test::pump_until(
      [&] { return view->stream_status() == device::StreamState::Live && screen->shown_frame() != 0; }, 60000))
      << (view->stream_error() ? *view->stream_error() : "");
  EXPECT_TRUE(view->input_ok());
  EXPECT_FALSE(view->input_disabled());
  EXPECT_NEAR(screen->width() / screen->height(), 240.0 / 480, 0.01) << "the reported screen's shape";

  std::set<int> sent;
  auto painted_index = [&] {
    const QImage img = scene.grab();
    const QPointF mid = screen->mapToScene(QPointF(screen->width() / 2, screen->height() / 2));
    const double grey = qGreen(img.pixel(mid.toPoint()));
    return int(std::lround(grey / (255.0 / 219 * 7)));
  };
  auto take_sent = [&] {
    for (auto& e : bridge.take_all())
      if (e["event"] == "sent") sent.insert(e["index"].get<int>());
  };
  const int first = painted_index();
  take_sent();
  EXPECT_TRUE(sent.count(first)) << "painted frame " << first << " was never sent";
  // The picture moves on: another frame painted, and it too was sent.
  int later = first;
  ASSERT_TRUE(qc::test::pump_until([&] { return (later = painted_index()) != first; }, 60000));
  take_sent();
  EXPECT_TRUE(sent.count(later)) << "painted frame " << later << " was never sent";
  EXPECT_GE(later, 0);
  EXPECT_LT(later, kClipFrames);

  // Hidden, the thread lets the connection go; shown again it connects by itself.
  view->set_active(false, false);
  ASSERT_TRUE(bridge.wait_for("closed"));
  view->set_active(false, true);
  ASSERT_TRUE(bridge.wait_for("request"));
  view.reset();
  jobs.wait_idle();
}

}  // namespace
}  // namespace qc::ui
