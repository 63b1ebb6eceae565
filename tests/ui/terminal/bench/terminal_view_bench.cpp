// `cat` of 100 MB (plain text, SGR colours, wide characters, long wrapping lines) through bash in
// the terminal view at 200x50, drawn in an offscreen window, beside tmux 3.3a at the same size
// with `history-limit 10000` and xterm on a virtual X server (the drawn reference), the same file
// in the same run. Prints our time, tmux's and xterm's with the ratios (goals: at most 0.8 of
// tmux's time, ahead of xterm), the frames drawn beside the batches applied (at most one frame a
// batch), and the memory of a full scrollback at 200 columns beside tmux's (goal: below it).
#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <cmath>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "support/cat_bench.h"
#include "ui/terminal/terminal_grid.h"
#include "ui/terminal/terminal_view.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_WorkspacePlugin)
Q_IMPORT_QML_PLUGIN(Quorline_TerminalPlugin)

namespace {

using namespace qc::test::cat_bench;

const QByteArray kScene = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Terminal

Window {
    id: win
    property QtObject view
    color: "black"
    Terminal { anchors.fill: parent; view: win.view; focus: true }
}
)QML";

QQuickItem* find(QQuickItem* at, const QString& name) {
  if (at->objectName() == name) return at;
  for (QQuickItem* child : at->childItems())
    if (QQuickItem* found = find(child, name)) return found;
  return nullptr;
}

void BM_CatThroughBashInTheView(benchmark::State& state) {
  Workdir w;
  const fs::path input = w.dir / "input.txt";
  write_input(input);
  if (qc::test::command_output("tmux -V").find("tmux") == std::string::npos) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  const TmuxRun tmux = run_tmux(w, input);
  const double xterm = run_xterm(w, input);
  const double xterm_xft = run_xterm(w, input, "DejaVu Sans Mono");

  double ours = 0, ring_mb = 0;
  int frames = 0, batches = 0;
  QSGRendererInterface::GraphicsApi renderer = QSGRendererInterface::Unknown;
  for (auto _ : state) {
    qc::process::Environment env = qc::process::Environment::current();
    env.set("HOME", w.dir.string());
    env.set("SHELL", "/bin/bash");
    std::unique_ptr<qc::ui::TerminalView> view(
        qc::ui::TerminalView::new_local(w.dir.string(), QStringLiteral("bench"), env));
    if (view->ended()) {
      state.SkipWithError(view->ended_message().toStdString().c_str());
      return;
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    qc::install_icon_provider(engine);
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/TerminalScene.qml")));
    const float cw = qc::ui::terminal_cell_width();
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("view"), QVariant::fromValue<QObject*>(view.get())},
         {QStringLiteral("width"), static_cast<int>(std::ceil(kColumns * cw)) + 21},
         {QStringLiteral("height"), kLines * 17 + 12}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
      state.SkipWithError(component.errorString().toStdString().c_str());
      return;
    }
    window->show();
    renderer = window->rendererInterface()->graphicsApi();
    auto* grid = qobject_cast<qc::ui::TerminalGrid*>(find(window->contentItem(), QStringLiteral("terminal-grid")));
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!grid || view->columns() != static_cast<unsigned>(kColumns) || view->lines() != static_cast<unsigned>(kLines)) {
      state.SkipWithError("the grid did not fit 200x50");
      return;
    }
    bool done = false;
    int batches_seen = 0;
    // Each batch is one redraw: the marker is looked for on the lines near the cursor.
    QObject::connect(view.get(), &qc::ui::TerminalView::contentChanged, [&] {
      ++batches_seen;
      if (done) return;
      auto& t = *view->backend()->terminal();
      std::lock_guard lock(t.mu);
      const int row = t.core.cursor().line;
      for (int r = std::max(0, row - 2); r <= row && !done; ++r)
        done = t.core.line_text(r).find("OURS-42-DONE") != std::string::npos;
    });
    const int frames_before = grid->frames();
    QElapsedTimer timer;
    view->write_input("cat " + input.string() + "; echo OURS-$((40+2))-DONE\r");
    timer.start();
    while (!done && timer.elapsed() < 600000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ours = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(ours);
    frames = grid->frames() - frames_before;
    batches = batches_seen;
    auto& t = *view->backend()->terminal();
    std::lock_guard lock(t.mu);
    ring_mb = static_cast<double>(t.core.scrollback().memory_bytes()) / (1 << 20);
    state.counters["history_lines"] = static_cast<double>(t.core.history_size());
  }
  state.counters["ours_s"] = ours;
  state.counters["tmux_s"] = tmux.seconds;
  state.counters["ratio"] = tmux.seconds > 0 ? ours / tmux.seconds : 0;
  state.counters["xterm_s"] = xterm;
  state.counters["xterm_xft_s"] = xterm_xft;
  state.counters["frames"] = frames;
  state.counters["batches"] = batches;
  state.counters["ring_MiB"] = ring_mb;
  state.counters["tmux_MiB"] = tmux.memory_mb;
  std::printf("cat 100 MB at %dx%d in the view: ours %.2f s, tmux %.2f s, ratio %.2f (goal <= %.1f): %s\n", kColumns,
              kLines, ours, tmux.seconds, ours / tmux.seconds, kGoal, ours / tmux.seconds <= kGoal ? "met" : "missed");
  if (xterm > 0)
    std::printf("drawn reference: xterm %.2f s (its own font), %.2f s (DejaVu Sans Mono through Xft); ours over "
                "xterm %.2f and %.2f (goal < 1): %s\n",
                xterm, xterm_xft, ours / xterm, ours / xterm_xft, ours < xterm && ours < xterm_xft ? "met" : "missed");
  std::printf("frames drawn %d for %d batches (goal: at most one a batch): %s; renderer %s\n", frames, batches,
              frames <= batches ? "met" : "missed",
              renderer == QSGRendererInterface::Software ? "software"
              : renderer == QSGRendererInterface::OpenGL ? "OpenGL"
                                                          : "other");
  std::printf("full scrollback at %d columns: ours %.1f MiB, tmux %.1f MiB, ratio %.2f (goal < 1): %s\n", kColumns,
              ring_mb, tmux.memory_mb, ring_mb / tmux.memory_mb, ring_mb < tmux.memory_mb ? "met" : "missed");
}
BENCHMARK(BM_CatThroughBashInTheView)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
