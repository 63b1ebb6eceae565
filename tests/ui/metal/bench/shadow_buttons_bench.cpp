// Frame time of 300 shadowed buttons, and the CPU rasterisation of single boxes.
// Run with QT_QPA_PLATFORM=offscreen for the software scene graph (CPU path), or on xcb under
// a display for the shader path.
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
    Grid {
        x: 10 + shift; y: 10; columns: 15; spacing: 8
        Repeater {
            model: 300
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

void BM_RasterizeBox(benchmark::State& state) {
  const qc::metal::Palette& p = qc::metal::graphite();
  qc::metal::BoxParams params;
  if (state.range(0) == 0) {
    params = {120, 32, 16, qc::metal::solid_fill(qc::metal::premultiplied(p.button_top)), p.button_shadow};
  } else {
    params = {320, 240, 14, qc::metal::solid_fill(qc::metal::premultiplied(p.popover_bg)), p.popover_shadow};
  }
  for (auto _ : state) {
    QImage img = qc::metal::rasterize_box(qc::metal::prepare_box(params), 1.0f);
    benchmark::DoNotOptimize(img.constBits());
  }
  state.SetLabel(state.range(0) == 0 ? "button 120x32, 5 layers" : "popover 320x240, 8 layers");
}
BENCHMARK(BM_RasterizeBox)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
