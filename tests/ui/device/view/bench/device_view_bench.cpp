// Stream to screen: a device view in a real window (run it under Xvfb) showing an H.264 clip that
// arrives at 60 fps, each access unit decoded on a stream thread as the emulator stream does it
// (OpenH264, I420 to BGRA) and handed over through the view's one-frame slot. For each frame
// painted: the time from its unit's arrival to the swap that showed it. Printed: p50 and p95 of
// that latency for the first and second half of the run (not growing), the frames never shown,
// the CPU copies per shown frame (0: the texture was made from the decoder's own buffer), and
// ffmpeg's single-threaded decode time per frame of the same clip measured in the same run, with
// the goal p95 <= ffmpeg's time + two frame intervals.
//
//   bench_device_view [--software] [--size 720x1280] [--seconds 60]
// --software draws with Qt Quick's software renderer; otherwise OpenGL (llvmpipe under Xvfb).

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "device/stream/h264_decoder.h"
#include "device/stream/stream_fixture.h"
#include "jobs/jobs.h"
#include "ui/device/view/device_screen.h"
#include "ui/device/view/device_view.h"
#include "ui/device/view/fake_calls.h"
#include "ui/metal/qml_scene.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_DeviceViewPlugin)

using namespace qc;

namespace {

using Clock = std::chrono::steady_clock;

const char* kBenchScene = R"(
import QtQuick
import Quorline.DeviceView
Window {
    width: 560; height: 900
    DeviceViewPane { anchors.fill: parent; view: testView }
}
)";

double children_cpu_ms() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  bool software = false;
  int width = 720, height = 1280, seconds = 60;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--software") software = true;
    if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    if (a == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
  }
  // One thread draws and swaps, so a swap is seen where it happens.
  qputenv("QSG_RENDER_LOOP", "basic");
  QQuickWindow::setGraphicsApi(software ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);

  qc::test::TempDir dir;
  const auto clip = dir.path() / "clip.h264";
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (!device::test::ffmpeg("-f lavfi -i testsrc2=size=" + size + ":rate=60 -t " + std::to_string(seconds) +
                            " -c:v libx264 -preset veryfast -profile:v baseline -bf 0 -g 120 -x264-params aud=1 "
                            "-pix_fmt yuv420p " + clip.string())) {
    std::fprintf(stderr, "ffmpeg with libx264 could not make the clip\n");
    return 1;
  }
  const auto units = device::test::split_units(device::test::read_file(clip));
  const double before = children_cpu_ms();
  device::test::ffmpeg("-threads 1 -i " + clip.string() + " -pix_fmt bgra -f null -");
  const double ffmpeg_ms = (children_cpu_ms() - before) / double(units.size());

  metal::ThemeState theme;
  jobs::Jobs jobs;
  auto calls = std::make_shared<ui::test::FakeCalls>();
  calls->endpoint = device::StreamEndpoint{"127.0.0.1:1", "", std::nullopt};
  device::DeviceSummary d;
  d.id = "bench";
  d.platform = device::Platform::Android;
  d.name = "Bench";
  auto view = std::make_unique<ui::DeviceView>(d, "Bench", calls, jobs);

  // Each unit's arrival time by the id of the frame made from it.
  std::mutex stamps_mu;
  std::map<std::uint64_t, Clock::time_point> arrived;
  std::atomic<std::size_t> produced{0};
  std::atomic<bool> stop{false};
  std::thread producer;
  const double interval_ms = 1000.0 / 60;
  view->set_stream_starter([&](device::StreamContext c, device::Platform) {
    producer = std::thread([&, c] {
      auto decoder = device::H264Decoder::create();
      if (!decoder) return;
      c.events->send({device::StreamEvent::Kind::InputStatus, {device::StreamState::Live, {}}, {}});
      c.events->send({device::StreamEvent::Kind::VideoStatus, {device::StreamState::Live, {}}, {}});
      c.control->set_screen(float(width), float(height), device::Orientation::Portrait, c.events);
      const auto start = Clock::now();
      for (std::size_t i = 0; i < units.size() && !stop; ++i) {
        const auto at = start + std::chrono::microseconds(std::int64_t(double(i) * interval_ms * 1000));
        std::this_thread::sleep_until(at);
        const auto out = (*decoder)->decode(units[i]);
        const auto* picture = std::get_if<device::YuvPicture>(&out);
        if (!picture) continue;
        auto frame = device::picture_to_frame(*picture);
        if (!frame) continue;
        {
          std::lock_guard lock(stamps_mu);
          arrived[frame->id] = at;
        }
        ++produced;
        c.control->put_frame(std::move(*frame), c.events);
      }
    });
    return true;
  });

  metal::testing::QmlScene scene(QByteArray(kBenchScene), QUrl(QStringLiteral("qrc:/bench/Scene.qml")), &theme,
                                 [&](QQmlEngine& e) { e.rootContext()->setContextProperty("testView", view.get()); });
  if (!scene.ok()) {
    std::fprintf(stderr, "%s\n", scene.error().toUtf8().constData());
    return 1;
  }
  auto* screen = qobject_cast<ui::DeviceScreen*>(scene.item("device-screen"));
  std::vector<double> first_half, second_half;
  std::uint64_t last_shown = 0;
  std::size_t shown = 0, copied = 0;
  const auto half = units.size() / 2;
  QObject::connect(scene.window(), &QQuickWindow::frameSwapped, screen, [&] {
    const auto& f = view->frame_source().frame();
    if (!f || f->id == last_shown) return;
    last_shown = f->id;
    const auto now = Clock::now();
    if (screen->shown_frame() != f->id) ++copied;  // drawn from other bytes than the decoder's
    std::lock_guard lock(stamps_mu);
    auto it = arrived.find(f->id);
    if (it == arrived.end()) return;
    const double ms = std::chrono::duration<double, std::milli>(now - it->second).count();
    (shown < half ? first_half : second_half).push_back(ms);
    ++shown;
  });
  view->set_active(false, true);
  const auto end = Clock::now() + std::chrono::milliseconds(std::int64_t(double(units.size()) * interval_ms) + 1000);
  while (Clock::now() < end) QTest::qWait(5);
  stop = true;
  if (producer.joinable()) producer.join();

  std::vector<double> all = first_half;
  all.insert(all.end(), second_half.begin(), second_half.end());
  const double p95 = percentile(all, 0.95);
  const double goal = ffmpeg_ms + 2 * interval_ms;
  std::printf("device view %s %s, %zu units at 60 fps: p50 %.2f ms, p95 %.2f ms (first half %.2f, second half %.2f); "
              "shown %zu of %zu, skipped %zu; CPU copies per shown frame %.3f; ffmpeg -threads 1 decode %.2f ms a "
              "frame; goal p95 <= %.2f ms: ratio p95/goal %.2f\n",
              software ? "software" : "OpenGL", size.c_str(), units.size(), percentile(all, 0.5), p95,
              percentile(first_half, 0.95), percentile(second_half, 0.95), shown, produced.load(),
              produced.load() - shown, shown ? double(copied) / double(shown) : 0.0, ffmpeg_ms, goal, p95 / goal);
  view.reset();
  jobs.wait_idle();
  return 0;
}
