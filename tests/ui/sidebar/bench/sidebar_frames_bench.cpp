// bench_sidebar_frames: frame times of the sidebar over 1,000 threads, drawn offscreen by the
// software renderer, while its list scrolls and while 20 threads stream, against a plain Qt Quick
// ListView of the same rows in the same run. A frame is a scroll step or a streamed batch, then
// the window drawn (grabWindow: polish, sync and render), timed as the process's processor time,
// which other work on a busy machine does not add to. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "assets/builtin_fonts.h"
#include "assets/icon_image.h"
#include "sidebar_world.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_SidebarPlugin)

namespace {

using namespace qc;
using namespace qc::sidebar;
using qc::sidebar::bench::World;

const QByteArray kSidebar = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.Sidebar
Window {
    width: 300; height: 900
    color: ActivePalette.window_bg
    Sidebar { objectName: "sidebar"; anchors.fill: parent }
}
)QML";

// The same rows with a delegate of what a plain list would draw: a title and an age.
const QByteArray kPlain = R"QML(
import QtQuick
import QtQuick.Window
import Quorline.Sidebar
Window {
    width: 300; height: 900
    color: "#f4f4f2"
    property alias model: list.model
    ListView {
        id: list
        objectName: "threads"
        anchors.fill: parent
        spacing: 1
        delegate: Rectangle {
            id: row
            required property threadRowView thread
            width: ListView.view.width
            height: thread.compact ? 38 : 80
            radius: 12
            color: "transparent"
            Text { x: 10; y: 8; text: row.thread.title; font.pixelSize: 14; width: parent.width - 60; elide: Text.ElideRight }
            Text { anchors.right: parent.right; anchors.rightMargin: 10; y: 8; text: row.thread.trailing; font.pixelSize: 11 }
        }
    }
}
)QML";

struct View {
  QQmlEngine engine;
  std::unique_ptr<QObject> root;
  QQuickWindow* window = nullptr;
  QQuickItem* list = nullptr;
  std::unique_ptr<SidebarModel> model;

  View(World& w, const QByteArray& qml, bool sidebar) : model(w.make_model()) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    install_icon_provider(engine);
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    root.reset(component.create());
    if (!root) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      std::abort();
    }
    window = qobject_cast<QQuickWindow*>(root.get());
    if (sidebar) root->findChild<QObject*>("sidebar")->setProperty("model", QVariant::fromValue<QObject*>(model.get()));
    else root->setProperty("model", QVariant::fromValue<QObject*>(model->rows_object()));
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    list = find(window->contentItem(), "threads");
    frame();
  }
  static QQuickItem* find(QQuickItem* at, const QString& name) {
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  }
  void frame() { benchmark::DoNotOptimize(window->grabWindow()); }
};

// Made on first use and dropped before the application goes.
std::unique_ptr<World> g_world;
std::unique_ptr<View> g_sidebar, g_plain;

World& world() {
  if (!g_world) g_world = std::make_unique<World>();
  return *g_world;
}
View& view(bool sidebar) {
  auto& v = sidebar ? g_sidebar : g_plain;
  if (!v) v = std::make_unique<View>(world(), sidebar ? kSidebar : kPlain, sidebar);
  return *v;
}

std::map<std::string, double> g_mean_us;  // per benchmark, the mean frame time

// The process's processor time, as a clock the frames are timed with.
struct CpuClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<CpuClock>;
  static time_point now() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return time_point(duration(std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
  }
};

void record(benchmark::State& state, const std::string& name, CpuClock::duration total) {
  const double us = std::chrono::duration<double, std::micro>(total).count() / double(state.iterations());
  g_mean_us[name] = us;
  state.counters["frame_us"] = us;
}

void scroll(benchmark::State& state, bool sidebar) {
  View& v = view(sidebar);
  CpuClock::duration total{};
  double y = 0;
  for (auto _ : state) {
    const auto start = CpuClock::now();
    const double limit = v.list->property("contentHeight").toDouble() - v.list->height();
    y += 45;
    if (y > limit) y = 0;
    v.list->setProperty("contentY", y);
    v.frame();
    total += CpuClock::now() - start;
  }
  v.list->setProperty("contentY", 0);
  record(state, sidebar ? "scroll/sidebar" : "scroll/plain", total);
}

// Each frame one of 20 working threads gets a batch: more text, a new update time (its row moves
// to the top of its section) and the rebuild of the view's rows.
void stream(benchmark::State& state, bool sidebar) {
  World& w = world();
  View& v = view(sidebar);
  CpuClock::duration total{};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto start = CpuClock::now();
    Session* s = w.threads[(i++ % 20) * 50 + 1];
    s->status = SessionStatus::Working;
    s->updated = ++w.wall;
    if (auto* a = s->items.back().as<item::Assistant>()) a->text += " more";
    v.model->rebuild();
    v.frame();
    total += CpuClock::now() - start;
  }
  record(state, sidebar ? "stream/sidebar" : "stream/plain", total);
}

void BM_ScrollSidebar(benchmark::State& state) { scroll(state, true); }
void BM_ScrollPlainList(benchmark::State& state) { scroll(state, false); }
void BM_StreamSidebar(benchmark::State& state) { stream(state, true); }
void BM_StreamPlainList(benchmark::State& state) { stream(state, false); }
BENCHMARK(BM_ScrollSidebar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPlainList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamSidebar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamPlainList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QC_BENCH_RHI=opengl draws through OpenGL (scripts/bench-frames-gl.sh runs it under Xvfb on
  // Mesa's llvmpipe); the default is the software renderer.
  const bool gl = qgetenv("QC_BENCH_RHI") == "opengl";
  QQuickWindow::setGraphicsApi(gl ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  qc::install_builtin_fonts();
  benchmark::Initialize(&argc, argv);
  std::printf("%s renderer\n", gl ? "OpenGL" : "software");
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& [what, goal] : {std::pair{"scroll", 2}, std::pair{"stream", 3}}) {
    const auto s = g_mean_us.find(std::string(what) + "/sidebar"), p = g_mean_us.find(std::string(what) + "/plain");
    if (s != g_mean_us.end() && p != g_mean_us.end() && p->second > 0)
      std::printf("%s: sidebar %.0f us a frame, plain list %.0f us, ratio %.2f (goal %d)\n", what, s->second, p->second,
                  s->second / p->second, goal);
  }
  std::fflush(stdout);
  g_sidebar.reset();
  g_plain.reset();
  g_world.reset();
  return 0;
}
