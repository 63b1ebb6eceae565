// bench_sidebar_frames: frame times of the sidebar over 1,000 threads, drawn offscreen by the
// software renderer, while its list scrolls and while 20 threads stream, against a plain Qt Quick
// ListView of the same rows in the same run. A frame is a scroll step or a streamed batch, then
// the window drawn (grabWindow: polish, sync and render), timed as the process's processor time,
// which other work on a busy machine does not add to. The two views take turns frame by frame, so
// a change of the machine's load falls on both; the ratios of the mean frames (and of the median
// ones) are printed at the end.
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
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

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

// Per benchmark, each side's frame times.
struct Frames {
  std::vector<double> sidebar, plain;
};
std::map<std::string, Frames> g_frames;

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Times one frame of `step` on the view, in microseconds of processor time.
template <class Step>
double timed(Step&& step) {
  const auto start = CpuClock::now();
  step();
  return std::chrono::duration<double, std::micro>(CpuClock::now() - start).count();
}

void report(benchmark::State& state, const std::string& name, Frames f) {
  state.counters["sidebar_us"] = mean(f.sidebar);
  state.counters["plain_us"] = mean(f.plain);
  g_frames[name] = std::move(f);
}

// One scroll step of each view in turn, so the load of the machine falls on both alike.
void BM_Scroll(benchmark::State& state) {
  View* views[] = {&view(true), &view(false)};
  double y[2] = {0, 0};
  Frames f;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      View& v = *views[side];
      const double us = timed([&] {
        const double limit = v.list->property("contentHeight").toDouble() - v.list->height();
        y[side] += 45;
        if (y[side] > limit) y[side] = 0;
        v.list->setProperty("contentY", y[side]);
        v.frame();
      });
      (side == 0 ? f.sidebar : f.plain).push_back(us);
    }
  }
  for (View* v : views) v->list->setProperty("contentY", 0);
  report(state, "scroll", std::move(f));
}

// Each frame one of 20 working threads gets a batch: more text, a new update time (its row moves
// to the top of its section) and the rebuild of the view's rows; both views draw the same batch.
void BM_Stream(benchmark::State& state) {
  World& w = world();
  View* views[] = {&view(true), &view(false)};
  Frames f;
  std::size_t i = 0;
  for (auto _ : state) {
    Session* s = w.threads[(i++ % 20) * 50 + 1];
    s->status = SessionStatus::Working;
    s->updated = ++w.wall;
    if (auto* a = s->items.back().as<item::Assistant>()) a->text += " more";
    for (int side = 0; side < 2; ++side) {
      View& v = *views[side];
      const double us = timed([&] {
        v.model->rebuild();
        v.frame();
      });
      (side == 0 ? f.sidebar : f.plain).push_back(us);
    }
  }
  report(state, "stream", std::move(f));
}
BENCHMARK(BM_Scroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stream)->Unit(benchmark::kMicrosecond);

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
    const auto found = g_frames.find(what);
    if (found == g_frames.end()) continue;
    const Frames& f = found->second;
    const double sidebar = mean(f.sidebar), plain = mean(f.plain);
    // The mean is the cost of the frames together, rows made on the way included; the median is
    // a frame that makes none.
    if (plain > 0)
      std::printf("%s: sidebar %.0f us a frame, plain list %.0f us (means of %zu alternated frames), ratio %.2f "
                  "(goal %d); medians %.0f and %.0f us, ratio %.2f\n",
                  what, sidebar, plain, f.sidebar.size(), sidebar / plain, goal, median(f.sidebar), median(f.plain),
                  median(f.sidebar) / median(f.plain));
  }
  std::fflush(stdout);
  g_sidebar.reset();
  g_plain.reset();
  g_world.reset();
  return 0;
}
