// The device view in an offscreen window, by element id, in Graphite and Bone: the failed notice
// with Reconnect, the live screen with the frame painted and the overlay's boxes on it, a click
// turned into a touch at the right fractions, the drawer beside the screen at 700 px and over it
// at 411 px with each platform's controls, and the error banner of a failed action. The stream
// thread is the test's: it puts frames and events as the real one does.

#include <gtest/gtest.h>

#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <cstring>
#include <filesystem>

#include "jobs/jobs.h"
#include "stream/frame.h"
#include "support/event_pump.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/theme_switch.h"
#include "ui/device/view/device_screen.h"
#include "ui/device/view/device_view.h"
#include "ui/device/view/fake_calls.h"
#include "ui/metal/qml_scene.h"

namespace qc::ui {
namespace {

using test::detail_of;
using test::FakeCalls;

const char* kScene = R"(
import QtQuick
import Quorline.DeviceView
Window {
    width: 900; height: 640
    color: "black"
    DeviceViewPane { objectName: "pane"; anchors.fill: parent; view: testView }
}
)";

stream::Frame solid_frame(int w, int h, std::uint32_t bgra) {
  auto pixels = stream::make_pixels(w, h);
  auto* p = reinterpret_cast<std::uint32_t*>(pixels.get());
  for (int i = 0; i < w * h; ++i) p[i] = bgra;
  return *stream::wrap_frame(std::move(pixels), std::size_t(w) * h * 4, w, h);
}

struct Param {
  const char* theme;
  bool dark;
  device::Platform platform;
};
void PrintTo(const Param& p, std::ostream* out) {
  *out << p.theme << (p.platform == device::Platform::Ios ? " iOS" : " Android");
}

class ViewWindow : public testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    qc::test::set_theme(theme, GetParam().theme, GetParam().dark);
    device::DeviceSummary d;
    const bool ios = GetParam().platform == device::Platform::Ios;
    d.id = ios ? "1F2E-UDID" : "emulator-5554";
    d.platform = GetParam().platform;
    d.name = ios ? "iPhone 16" : "Pixel 8";
    d.version = ios ? "iOS 18.2" : "Android 15";
    calls->detail_result = detail_of(false, "com.example.app");
    calls->action_result = calls->detail_result;
    view = std::make_unique<DeviceView>(d, "This machine", calls, jobs);
    view->set_stream_starter([this](device::StreamContext c, device::Platform) {
      context = std::move(c);
      return true;
    });
    scene = std::make_unique<metal::testing::QmlScene>(
        QByteArray(kScene), QUrl(QStringLiteral("qrc:/test/DeviceScene.qml")), &theme,
        [this](QQmlEngine& engine) { engine.rootContext()->setContextProperty("testView", view.get()); });
    ASSERT_TRUE(scene->ok()) << scene->error().toStdString();
  }
  void TearDown() override {
    scene.reset();
    view.reset();
    jobs.wait_idle();
  }

  std::string tag() const {
    return std::string(GetParam().theme) + (GetParam().platform == device::Platform::Ios ? "-ios" : "-android");
  }
  void shot(const std::string& name) {
    QTest::qWait(30);
    std::filesystem::create_directories(QC_UI_DEVICE_VIEW_SHOTS);
    scene->grab().save(QString::fromStdString(std::string(QC_UI_DEVICE_VIEW_SHOTS "/") + name + "-" + tag() + ".png"));
  }
  QQuickItem* item(const char* name) { return scene->item(QString::fromLatin1(name)); }
  bool shown(const char* name) {
    QQuickItem* i = item(name);
    return i && i->isVisible() && i->width() > 0;
  }
  bool enabled_button(const char* name) {
    QQuickItem* i = item(name);
    return i && !i->property("disabled").toBool();
  }
  void resize(int w, int h) {
    scene->window()->resize(w, h);
    QTest::qWait(50);
  }
  // The stream as the real thread reports it: input up, video live, the screen and one frame.
  std::uint64_t go_live(std::uint32_t bgra) {
    context.events->send({device::StreamEvent::Kind::InputStatus, {device::StreamState::Live, {}}, {}});
    context.events->send({device::StreamEvent::Kind::VideoStatus, {device::StreamState::Live, {}}, {}});
    context.control->set_screen(720, 1280, device::Orientation::Portrait, context.events);
    stream::Frame f = solid_frame(720, 1280, bgra);
    const std::uint64_t id = f.id;
    context.control->put_frame(std::move(f), context.events);
    return id;
  }

  metal::ThemeState theme;
  jobs::Jobs jobs;
  std::shared_ptr<FakeCalls> calls = std::make_shared<FakeCalls>();
  std::unique_ptr<DeviceView> view;
  std::unique_ptr<metal::testing::QmlScene> scene;
  device::StreamContext context;
};

TEST_P(ViewWindow, FailedThenLiveWithTheFramePaintedTheOverlayAndTouches) {
  view->set_active(false, true);
  jobs.wait_idle();
  QTest::qWait(30);
  ASSERT_TRUE(shown("device-reconnect"));
  EXPECT_EQ(item("device-loading-status")->property("text").toString(),
            "The device hub is not running. Refresh devices to start it.");
  shot("failed");

  // The hub runs now: Reconnect starts the stream.
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:1", "", std::nullopt};
  ASSERT_TRUE(scene->click("device-reconnect"));
  ASSERT_TRUE(context.control) << "Reconnect looked for the hub and started the stream";
  EXPECT_FALSE(shown("device-reconnect"));
  EXPECT_EQ(item("device-loading-status")->property("text").toString(), "Connecting video…");

  const std::uint64_t id = go_live(0xff2080e0);  // BGRA: blue e0, green 80, red 20
  auto* screen = qobject_cast<DeviceScreen*>(item("device-screen"));
  ASSERT_TRUE(screen);
  ASSERT_TRUE(qc::test::pump_until([&] { return screen->shown_frame() == id; }, 60000));
  EXPECT_FALSE(shown("device-loading"));
  EXPECT_TRUE(enabled_button("device-home"));
  EXPECT_TRUE(enabled_button("device-screenshot"));
  // 900 x 640 less the toolbar: height-bound at 720/1280.
  EXPECT_NEAR(screen->height(), 624, 0.5);
  EXPECT_NEAR(screen->width(), 624 * 720.0 / 1280, 0.5);
  const QImage img = scene->grab();
  const QPointF mid = screen->mapToScene(QPointF(screen->width() / 2, screen->height() / 2));
  const QRgb px = img.pixel(mid.toPoint());
  EXPECT_NEAR(qRed(px), 0x20, 2);
  EXPECT_NEAR(qGreen(px), 0x80, 2);
  EXPECT_NEAR(qBlue(px), 0xe0, 2);
  // Its corners are rounded over the picture, in the view's own colour; its edges are the picture.
  const QColor around = item("pane")->property("color").value<QColor>();
  const qreal w = screen->width(), h = screen->height();
  struct Spot {
    QPointF at;
    bool picture;
  } spots[] = {{{1, 1}, false},         {{w - 2, 1}, false},     {{1, h - 2}, false}, {{w - 2, h - 2}, false},
               {{w / 2, 1}, true},      {{1, h / 2}, true},      {{w - 2, h / 2}, true}, {{w / 2, h - 2}, true},
               {{8, 8}, true}};
  for (const Spot& spot : spots) {
    const QRgb got = img.pixel(screen->mapToScene(spot.at).toPoint());
    const QRgb want = spot.picture ? qRgb(0x20, 0x80, 0xe0) : around.rgb();
    EXPECT_NEAR(qRed(got), qRed(want), 3) << spot.at.x() << "," << spot.at.y();
    EXPECT_NEAR(qGreen(got), qGreen(want), 3) << spot.at.x() << "," << spot.at.y();
    EXPECT_NEAR(qBlue(got), qBlue(want), 3) << spot.at.x() << "," << spot.at.y();
  }

  // A click a quarter in from the left, half down: a touch down and up there.
  context.input->take_emulator_messages();
  const QPointF at = screen->mapToScene(QPointF(screen->width() / 4, screen->height() / 2));
  QTest::mouseClick(scene->window(), Qt::LeftButton, {}, at.toPoint());
  QTest::qWait(20);
  const auto sent = context.input->take_emulator_messages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].starts_with(R"({"type":"touch","action":"down","x":0.2)")) << sent[0];
  EXPECT_NE(sent[0].find(R"("y":0.5)"), std::string::npos) << sent[0];
  EXPECT_TRUE(sent[1].starts_with(R"({"type":"touch","action":"up")")) << sent[1];

  // The overlay's boxes over the picture, by fractions of it.
  calls->ax_result = std::vector<device::AxElement>{{"Settings", 0.1f, 0.1f, 0.5f, 0.1f}, {"", 0.2f, 0.5f, 0.3f, 0.2f}};
  view->toggleAxOverlay();
  ASSERT_TRUE(qc::test::pump_until([&] { return item("device-ax-box-1") != nullptr; }, 60000));
  QQuickItem* box = item("device-ax-box-0");
  EXPECT_EQ(box->parentItem(), screen);
  EXPECT_NEAR(box->x(), 0.1 * screen->width(), 0.5);
  EXPECT_NEAR(box->width(), 0.5 * screen->width(), 0.5);
  shot("live-overlay");
}

TEST_P(ViewWindow, TheDrawerSitsBesideTheScreenFrom700PxAndOverItBelow) {
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:1", "", std::nullopt};
  resize(700, 640);
  view->set_active(false, true);
  jobs.wait_idle();
  go_live(0xff406020);
  ASSERT_TRUE(scene->click("device-tools"));
  jobs.wait_idle();
  QTest::qWait(30);
  ASSERT_TRUE(shown("device-tools-body"));
  QQuickItem* viewer = item("device-viewer");
  EXPECT_NEAR(viewer->width(), 700 - 288, 1) << "beside: the screen column shrinks";
  const bool ios = GetParam().platform == device::Platform::Ios;
  EXPECT_EQ(shown("device-push"), ios);
  EXPECT_EQ(shown("device-liquid-glass"), ios);
  EXPECT_EQ(shown("device-location-clear"), ios);
  EXPECT_EQ(shown("device-orientation"), !ios);
  EXPECT_EQ(shown("device-back"), !ios);
  EXPECT_TRUE(shown("device-terminate")) << "a foreground app";
  EXPECT_FALSE(enabled_button("device-open-url")) << "no URL typed";
  EXPECT_TRUE(enabled_button("device-permission-grant")) << "the foreground app is the target";
  shot("drawer-beside");

  resize(411, 640);
  ASSERT_TRUE(shown("device-tools-body"));
  EXPECT_NEAR(viewer->width(), 411, 1) << "over: the screen column keeps the whole width";
  QQuickItem* body = item("device-tools-body");
  EXPECT_NEAR(body->mapToScene(QPointF(body->width(), 0)).x(), 411, 1);
  shot("drawer-over");

  ASSERT_TRUE(scene->click("device-tools-close"));
  EXPECT_FALSE(shown("device-tools-body"));
}

TEST_P(ViewWindow, AFailedActionShowsTheBannerAndKeepsTheSettings) {
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:1", "", std::nullopt};
  view->set_active(false, true);
  jobs.wait_idle();
  go_live(0xff303030);
  QTest::qWait(30);
  ASSERT_TRUE(enabled_button("device-appearance"));
  EXPECT_EQ(item("device-appearance")->property("tooltip").toString(), "Switch device to dark mode");
  calls->action_result = Failure("Device set appearance failed", "exit code 1");
  ASSERT_TRUE(scene->click("device-appearance"));
  jobs.wait_idle();
  QTest::qWait(30);
  ASSERT_TRUE(shown("device-error-banner"));
  EXPECT_EQ(view->action_error_text(), "Device set appearance failed: exit code 1");
  EXPECT_TRUE(enabled_button("device-appearance")) << "the last detail is kept";
  shot("action-failed");
}

TEST_P(ViewWindow, LostInputShowsThePillAndCompactDropsTheToolbar) {
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:1", "", std::nullopt};
  view->set_active(false, true);
  jobs.wait_idle();
  go_live(0xff505050);
  context.events->send({device::StreamEvent::Kind::InputStatus, {device::StreamState::Connecting, "socket closed"}, {}});
  ASSERT_TRUE(qc::test::pump_until([&] { return shown("device-input-notice"); }, 60000));
  EXPECT_EQ(view->input_notice(), "Input disconnected (socket closed), reconnecting…");
  EXPECT_FALSE(enabled_button("device-home"));
  EXPECT_TRUE(shown("device-toolbar"));
  const double wide = item("device-screen")->width();
  shot("input-lost");

  // Floating: no toolbar, no reserve for it, the notices still shown.
  resize(300, 640);
  const double before = item("device-screen")->width();
  view->set_active(true, true);
  QTest::qWait(30);
  EXPECT_FALSE(shown("device-toolbar"));
  EXPECT_GT(item("device-screen")->width(), before) << "the toolbar's 56 px go to the screen";
  EXPECT_TRUE(shown("device-input-notice"));
  EXPECT_LT(before, wide);
  shot("compact");
}

TEST_P(ViewWindow, TheScreenshotPromptSavesWhereItSaysAndCancelClearsTheBusyState) {
  qc::test::TempDir home;
  std::filesystem::create_directories(home.path() / "Downloads");
  qc::test::ScopedEnv env("HOME", home.path().c_str());
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:1", "", std::nullopt};
  view->set_active(false, true);
  jobs.wait_idle();
  go_live(0xff505050);
  QTest::qWait(30);
  ASSERT_TRUE(scene->click("device-screenshot"));
  ASSERT_TRUE(qc::test::pump_until([&] { return shown("device-save-path"); }, 60000));
  const QString path = item("device-save-path")->property("text").toString();
  EXPECT_TRUE(path.startsWith(QString::fromStdString((home.path() / "Downloads").string()) + "/" +
                              QString::fromStdString(view->device().name).replace(' ', '-') + "-"))
      << path.toStdString();
  EXPECT_TRUE(view->screenshot_busy());
  EXPECT_EQ(item("device-screenshot")->property("tooltip").toString(), "Capturing screenshot");
  shot("save-prompt");
  ASSERT_TRUE(scene->click("device-save-confirm"));
  jobs.wait_idle();
  ASSERT_TRUE(qc::test::pump_until([&] { return !view->screenshot_busy(); }, 60000));
  EXPECT_TRUE(std::filesystem::exists(path.toStdString()));

  ASSERT_TRUE(scene->click("device-screenshot"));
  ASSERT_TRUE(qc::test::pump_until([&] { return shown("device-save-cancel"); }, 60000));
  ASSERT_TRUE(scene->click("device-save-cancel"));
  ASSERT_TRUE(qc::test::pump_until([&] { return !view->screenshot_busy(); }, 60000));
  EXPECT_TRUE(view->action_error_text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Themes, ViewWindow,
                         testing::Values(Param{"graphite", true, device::Platform::Android},
                                         Param{"bone", false, device::Platform::Ios},
                                         Param{"graphite", true, device::Platform::Ios},
                                         Param{"bone", false, device::Platform::Android}),
                         [](const auto& info) {
                           return std::string(info.param.theme) +
                                  (info.param.platform == device::Platform::Ios ? "Ios" : "Android");
                         });

}  // namespace
}  // namespace qc::ui
