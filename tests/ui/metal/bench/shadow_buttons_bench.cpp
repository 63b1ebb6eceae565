// Frame cost of 300 shadowed buttons beside a bare Qt Quick window of the same size in the same
// run, and the CPU rasterisation of single boxes. Run with QT_QPA_PLATFORM=offscreen for the
// software scene graph, or on xcb under a display (Xvfb: OpenGL on Mesa's llvmpipe, what a
// desktop without a GPU driver has).
//   BM_FrameCpu: processor time of the whole process (render and driver threads included) per
//     shown frame; `ratio` over the bare window's, goal 3.
//   BM_IdleCaret: the buttons with a focused, blinking text field for 3 s: percent of a core
//     (goal < 2) and frames drawn; with no caret nothing may be drawn at all (goal 0 frames).
//   BM_Make300Buttons: making the buttons, beside making the same texts on flat rectangles;
//     `ratio` is the buttons' time over the rectangles'.
#include <time.h>

#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <memory>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "ui/metal/box_paint.h"
#include "ui/metal/box_patch.h"
#include "ui/metal/shadow_box.h"
#include "ui/metal/theme.h"
#include "ui/themes/palette.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)

namespace {

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
Window {
    width: 1200; height: 800
    color: ActivePalette.window_bg
    property bool flip: false
    property bool plain: false
    property int shift: 0
    property bool bare: false
    property bool caret: false
    TextInput {
        id: field
        x: 10; y: 770; width: 300; height: 20
        color: "white"; text: "typing here"
        focus: caret; cursorVisible: caret
    }
    Grid {
        visible: !bare
        x: 10 + shift; y: 10; columns: 15; spacing: 8
        Repeater {
            model: bare ? 0 : 300
            Loader {
                required property int index
                sourceComponent: plain ? plainButton : metalButton
                Component {
                    id: metalButton
                    MetalButton {
                        label: "Button " + index
                        style: index % 3
                        size: index % 2 ? Metal.Compact : Metal.Regular
                        selected: flip && index % 5 == 0
                    }
                }
                // The same texts on flat rounded rectangles: what the shadows add.
                Component {
                    id: plainButton
                    Rectangle {
                        width: t.implicitWidth + 30; height: index % 2 ? 26 : 32; radius: height / 2
                        color: flip && index % 5 == 0 ? "#18181a" : "#313134"
                        Text { id: t; anchors.centerIn: parent; text: "Button " + index; color: "white"; font.pixelSize: 13 }
                    }
                }
            }
        }
    }
}
)QML";

struct Scene {
  QQmlEngine engine;
  std::unique_ptr<QObject> root;
  QQuickWindow* window = nullptr;
  Scene() {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    qc::install_icon_provider(engine);
    // Dark, like the program's default theme on a dark desktop.
    qc::metal::theme_of(&engine).apply(true);
    QQmlComponent c(&engine);
    c.setData(kScene, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    root.reset(c.create());
    window = qobject_cast<QQuickWindow*>(root.get());
    if (window) window->show();
  }
};

void BM_Frame300Buttons(benchmark::State& state) {
  // Mode 0 moves the whole grid by a pixel (a full repaint, nothing restyled); mode 1 also
  // switches 60 buttons between their selected and raised looks.
  const bool changing = state.range(0) != 0;
  Scene scene;
  if (scene.root) scene.root->setProperty("plain", state.range(1) != 0);
  if (!scene.window) {
    state.SkipWithError("scene did not load");
    return;
  }
  (void)scene.window->grabWindow();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    scene.root->setProperty("shift", flip ? 1 : 0);
    if (changing) scene.root->setProperty("flip", flip);
    QImage frame = scene.window->grabWindow();
    benchmark::DoNotOptimize(frame.constBits());
  }
  const bool gpu = scene.window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
  std::string label = gpu ? "GPU scene graph (incl. readback)" : "software scene graph";
  label += state.range(1) ? ", flat rectangles" : ", shadowed buttons";
  state.SetLabel(label);
}
BENCHMARK(BM_Frame300Buttons)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"restyle", "flat"})
    ->Unit(benchmark::kMillisecond);

// Making the 300 buttons beside making the same texts on flat rectangles, in turn: what a window
// pays for its buttons when it opens. `ratio` is the buttons' time over the rectangles'.
double make_ms(QObject& root, bool plain) {
  root.setProperty("bare", true);
  root.setProperty("plain", plain);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  root.setProperty("bare", false);
  clock_gettime(CLOCK_MONOTONIC, &b);
  return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
}

void BM_Make300Buttons(benchmark::State& state) {
  Scene scene;
  if (!scene.window) {
    state.SkipWithError("scene did not load");
    return;
  }
  double buttons = 0, flat = 0;
  for (auto _ : state) {
    const double b = make_ms(*scene.root, false);
    const double f = make_ms(*scene.root, true);
    buttons += b;
    flat += f;
    state.SetIterationTime((b + f) / 1e3);
  }
  const double n = double(state.iterations());
  state.counters["buttons_ms"] = buttons / n;
  state.counters["flat_ms"] = flat / n;
  state.counters["ratio"] = flat > 0 ? buttons / flat : 0;
}
BENCHMARK(BM_Make300Buttons)->UseManualTime()->Unit(benchmark::kMillisecond);

double process_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Waits for the window's next shown frame; false after a second without one.
bool next_frame(QQuickWindow* window) {
  QEventLoop loop;
  bool shown = false;
  QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
    shown = true;
    loop.quit();
  });
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  return shown;
}

// Processor time per frame while the grid moves by a pixel each frame (a whole repaint).
double cpu_per_frame(Scene& scene, int frames) {
  for (int i = 0; i < 5; ++i) {  // textures, glyphs and shader programs made
    scene.root->setProperty("shift", i % 2);
    scene.window->update();  // the bare window has nothing that moves
    next_frame(scene.window);
  }
  const double start = process_cpu_ms();
  int shown = 0;
  for (int i = 0; i < frames; ++i) {
    scene.root->setProperty("shift", i % 2);
    scene.window->update();
    shown += next_frame(scene.window) ? 1 : 0;
  }
  return shown ? (process_cpu_ms() - start) / shown : 0;
}

double bare_frame_ms() {
  static const double ms = [] {
    Scene scene;
    if (!scene.window) return 0.0;
    scene.root->setProperty("bare", true);
    return cpu_per_frame(scene, 60);
  }();
  return ms;
}

std::string renderer_label(QQuickWindow* window) {
  const bool gpu = window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
  return gpu ? "OpenGL scene graph" : "software scene graph";
}

// flat 0: the buttons as the program draws them; 1: flat rectangles instead; 2: the buttons with
// the shader path forced (what a software driver ran before it got the raster image).
void BM_FrameCpu(benchmark::State& state) {
  const double bare = bare_frame_ms();
  if (state.range(0) == 2) qc::metal::ShadowBox::set_path(qc::metal::ShadowPath::shader);
  Scene scene;
  qc::metal::ShadowBox::set_path(qc::metal::ShadowPath::automatic);
  if (!scene.window) {
    state.SkipWithError("scene did not load");
    return;
  }
  scene.root->setProperty("plain", state.range(0) == 1);
  double ms = 0;
  for (auto _ : state) ms = cpu_per_frame(scene, 60);
  state.counters["frame_cpu_ms"] = ms;
  state.counters["bare_cpu_ms"] = bare;
  state.counters["ratio"] = bare > 0 ? ms / bare : 0;
  state.counters["goal"] = 3;
  const char* what[] = {", shadowed buttons", ", flat rectangles", ", shadowed buttons, shader forced"};
  state.SetLabel(renderer_label(scene.window) + what[state.range(0)] +
                 "; ratio over a bare window, goal <= 3");
}
BENCHMARK(BM_FrameCpu)->Arg(0)->Arg(1)->Arg(2)->ArgName("flat")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_IdleCaret(benchmark::State& state) {
  const bool caret = state.range(0) != 0;
  Scene scene;
  if (!scene.window) {
    state.SkipWithError("scene did not load");
    return;
  }
  scene.root->setProperty("caret", caret);
  if (caret) scene.window->requestActivate();
  cpu_per_frame(scene, 2);
  int frames = 0;
  QObject::connect(scene.window, &QQuickWindow::frameSwapped, scene.window, [&] { ++frames; });
  double percent = 0;
  for (auto _ : state) {
    frames = 0;
    const double start = process_cpu_ms();
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    percent = (process_cpu_ms() - start) / 3000.0 * 100.0;
  }
  state.counters["core_percent"] = percent;
  state.counters["frames"] = frames;
  state.counters["goal"] = caret ? 2 : 0;
  state.SetLabel(renderer_label(scene.window) +
                 (caret ? ", blinking caret: percent of a core, goal < 2" : ", nothing changes: frames, goal 0"));
}
BENCHMARK(BM_IdleCaret)->Arg(1)->Arg(0)->ArgName("caret")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RasterizeBox(benchmark::State& state) {
  const qc::metal::Palette& p = qc::metal::graphite();
  qc::metal::BoxParams params;
  if (state.range(0) == 0) {
    params = {120, 32, 16, qc::metal::solid_fill(qc::metal::premultiplied(p.button_top)), p.button_shadow};
  } else if (state.range(0) == 1) {
    params = {320, 240, 14, qc::metal::solid_fill(qc::metal::premultiplied(p.popover_bg)), p.popover_shadow};
  } else {
    // The chat card of a 1280 x 840 window, as its raster path cuts it.
    params = {992, 824, 24,
              qc::metal::BoxFill{qc::metal::premultiplied(p.panel_top), qc::metal::premultiplied(p.panel_bottom), 180, 0, 1},
              p.panel_shadow};
    params = qc::metal::plan_patch(params, 1.0f).raster;
  }
  for (auto _ : state) {
    QImage img = qc::metal::rasterize_box(qc::metal::prepare_box(params), 1.0f);
    benchmark::DoNotOptimize(img.constBits());
  }
  const char* labels[] = {"button 120x32, 5 layers", "popover 320x240, 8 layers",
                          "chat card 992x824 cut to its corners, 7 layers"};
  state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_RasterizeBox)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qc::install_builtin_fonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
