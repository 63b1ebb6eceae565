// bench_window: the program's window (every feature) over threads of 20,000 items, each figure
// beside its reference in the same run. Run on xcb under Xvfb for the frame figures (OpenGL on
// Mesa's llvmpipe, what a desktop without a GPU driver has); the others hold on either platform.
// The window takes the scene graph the program would take on this display (on software OpenGL,
// Qt Quick's software renderer; QSG_RHI_BACKEND=opengl keeps OpenGL, then with neither depth nor
// stencil buffer, which the bare windows in the child processes inherit, so both draw the same way).
//   frame: processor time of the whole process per full repaint of the window over that of a
//     bare Qt Quick window of the same size, run in a child process on the same scene graph as
//     the program's window (goal <= 3); also with the shadow shader forced, where the window
//     draws with OpenGL. Each frame steps the alpha of one faint veil laid over the whole window,
//     the same on both sides: the OpenGL renderer draws every pixel on any frame, and the software
//     renderer, which repaints only what changed, repaints the whole window under the veil.
//   idle: 3 s with the composer focused and its caret blinking (percent of a core, goal < 2),
//     and 3 s once the caret has stopped blinking after the blink timeout (frames drawn, goal 0).
//     The project is a git repository and the housekeeping tick runs on its real 2-second clock;
//     the figure counts the programs it started (git) as well, beside a bare window's idle
//     (both with the processor time of their reaped children; goal under 1 % of a core).
//   switch: from another thread to a long one until its frame is shown, each run: four long
//     threads shown for the first time (their chats made), then again (goal < 100 ms every run).
//   streaming: 100 deltas a second for 3 s into a running reply, each drained as the pump does;
//     the UI thread's processor time in the long thread over that in the new one (goal <= 1.5), and
//     the whole process's in cores while streaming into the long one (goal < 1), and its frames a
//     second beside the display's rate (goal: no more); beside a bare window of the same size
//     whose one text grows the same way, in a child process on the same scene graph; then once more
//     with a key typed into the composer every 300 ms: the time from each key to the first frame
//     made after it being on screen (median and worst) and the cores while typing; then 3 s of a
//     reply under way with no text coming (its working light pulsing): cores and frames. paced:0 runs
//     both without the frame pacer the program puts on a window whose swap does not wait.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <QQmlComponent>
#include <QQmlEngine>

#include "assets/builtin_fonts.h"
#include "main/scene_graph_choice.h"
#include "ui/metal/caret_blink.h"
#include "ui/metal/frame_pacer.h"
#include "ui/metal/shadow_box.h"
#include "main/window/program_window.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "workspace/workspace_fixture.h"
#include "workspace/workspace_git_actions.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)

namespace {

using namespace qc;

double process_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The processor time of the children this process has waited for (git and the like).
double children_cpu_ms() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double ui_thread_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void wait_frame(QQuickWindow* window) {
  QEventLoop loop;
  QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);
  window->update();
  loop.exec();
}

void wait_ms(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A veil over the whole window, above everything in it; each repaint steps its alpha by one.
class Veil {
 public:
  explicit Veil(QQuickWindow* window) : window_(window) {
    QQmlEngine* engine = qmlEngine(window->contentItem()->childItems().value(0, window->contentItem()));
    if (!engine) engine = qmlEngine(window);
    QQmlComponent c(engine);
    c.setData("import QtQuick\nRectangle { anchors.fill: parent; z: 1000000; color: \"#02000000\" }",
              QUrl(QStringLiteral("qrc:/bench/Veil.qml")));
    item_.reset(qobject_cast<QQuickItem*>(c.create()));
    if (item_) item_->setParentItem(window->contentItem());
  }
  bool ok() const { return bool(item_); }
  void repaint() {
    odd_ = !odd_;
    item_->setProperty("color", QColor(0, 0, 0, odd_ ? 3 : 2));
    wait_frame(window_);
  }

 private:
  QQuickWindow* window_;
  std::unique_ptr<QQuickItem> item_;
  bool odd_ = false;
};

// Processor time per frame over `frames` full repaints.
double frame_cpu_ms(QQuickWindow* window, int frames) {
  Veil veil(window);
  if (!veil.ok()) return 0;
  for (int i = 0; i < 5; ++i) veil.repaint();  // glyphs, textures and programs made
  const double start = process_cpu_ms();
  for (int i = 0; i < frames; ++i) veil.repaint();
  return (process_cpu_ms() - start) / frames;
}

const char* api_name(QSGRendererInterface::GraphicsApi api) {
  switch (api) {
    case QSGRendererInterface::Software: return "software";
    case QSGRendererInterface::OpenGL: return "opengl";
    default: return "other";
  }
}

// The child's side: a bare window of the given size on the given scene graph; its frame cost and
// the scene graph it drew with on stdout.
int bare_window_child(const char* api, int width, int height) {
  if (std::strcmp(api, "software") == 0) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  else if (std::strcmp(api, "opengl") == 0) QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QQmlEngine engine;
  QQmlComponent c(&engine);
  c.setData("import QtQuick\nWindow { visible: true; color: \"#1c1c1e\"\n"
            "  Text { x: 20; y: 20; color: \"white\"; text: \"A bare window\" } }",
            QUrl(QStringLiteral("qrc:/bench/Bare.qml")));
  std::unique_ptr<QObject> root(c.create());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  if (!window) return 1;
  window->resize(width, height);
  const double ms = frame_cpu_ms(window, 60);
  std::printf("%.4f %s\n", ms, api_name(window->rendererInterface()->graphicsApi()));
  return 0;
}

// The child's side: a bare window left idle, its percent of a core (children included) on stdout.
int bare_idle_child(int ms) {
  QQmlEngine engine;
  QQmlComponent c(&engine);
  c.setData("import QtQuick\nWindow { width: 1200; height: 800; visible: true; color: \"#1c1c1e\"\n"
            "  Text { x: 20; y: 20; color: \"white\"; text: \"A bare window\" } }",
            QUrl(QStringLiteral("qrc:/bench/BareIdle.qml")));
  std::unique_ptr<QObject> root(c.create());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  if (!window) return 1;
  window->requestActivate();
  wait_frame(window);
  wait_ms(500);
  const double start = process_cpu_ms() + children_cpu_ms();
  wait_ms(ms);
  std::printf("%.4f\n", (process_cpu_ms() + children_cpu_ms() - start) / ms * 100.0);
  return 0;
}

struct StreamFigures {
  double cores = 0;
  double fps = 0;
  // From a key typed into the composer until the first frame made after it is on screen.
  double key_to_frame_ms = 0;  // median
  double worst_key_to_frame_ms = 0;
};

// Calls `delta(sent)` 100 times a second for `ms`, drawing as the window does; the whole process's
// processor time in cores and the frames a second. With `keys`, a key is typed into it every
// 300 ms and the time kept until the first frame made after it is on screen.
template <class Delta>
StreamFigures stream_into(QQuickWindow* window, int ms, Delta delta, QQuickItem* keys = nullptr) {
  int frames = 0;
  QElapsedTimer key_clock;
  bool key_synced = false;  // a frame that shows the key has begun
  std::vector<double> key_ms;
  // The render thread swaps: its calls are queued to this thread, and one still queued when this
  // returns would count into the locals above once they are gone. They go with the guard.
  QObject guard;
  const auto syncing = QObject::connect(window, &QQuickWindow::afterAnimating, &guard, [&] {
    if (key_clock.isValid()) key_synced = true;
  });
  const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, &guard, [&] {
    ++frames;
    if (key_synced) {
      key_ms.push_back(double(key_clock.nsecsElapsed()) / 1e6);
      key_clock.invalidate();
      key_synced = false;
    }
  });
  const double process_start = process_cpu_ms();
  QElapsedTimer wall;
  wall.start();
  for (int sent = 0; wall.elapsed() < ms; ++sent) {
    delta(sent);
    if (keys && sent % 30 == 15 && !key_clock.isValid()) {
      key_clock.start();
      QTest::keyClick(window, Qt::Key_A);
    }
    wait_ms(std::max<int>(0, int((sent + 1) * 10 - wall.elapsed())));
  }
  StreamFigures f;
  if (!key_ms.empty()) {
    std::sort(key_ms.begin(), key_ms.end());
    f.key_to_frame_ms = key_ms[key_ms.size() / 2];
    f.worst_key_to_frame_ms = key_ms.back();
  }
  f.cores = (process_cpu_ms() - process_start) / double(wall.elapsed());
  f.fps = frames / (double(wall.elapsed()) / 1000.0);
  QObject::disconnect(counting);
  QObject::disconnect(syncing);
  return f;
}

// The child's side: a bare window whose one text grows 100 times a second, as a reply streams;
// its cores and frames a second on stdout.
int bare_stream_child(const char* api, int width, int height, bool paced, bool unthrottled) {
  if (std::strcmp(api, "software") == 0) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  else if (std::strcmp(api, "opengl") == 0) QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QQmlEngine engine;
  QQmlComponent c(&engine);
  c.setData("import QtQuick\nWindow { visible: true; color: \"#1c1c1e\"\n"
            "  property alias text: reply.text\n"
            "  Text { id: reply; x: 20; y: 20; width: parent.width - 40; color: \"white\"; wrapMode: Text.Wrap } }",
            QUrl(QStringLiteral("qrc:/bench/BareStream.qml")));
  std::unique_ptr<QObject> root(c.create());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  if (!window) return 1;
  window->resize(width, height);
  if (paced) metal::pace_frames_if_unthrottled(*window, unthrottled);
  wait_frame(window);
  QString text;
  const StreamFigures f = stream_into(window, 3000, [&](int sent) {
    text += sent % 40 == 39 ? QStringLiteral("\n\n") : QStringLiteral("word ");
    root->setProperty("text", text);
  });
  std::printf("%.4f %.4f %s\n", f.cores, f.fps, api_name(window->rendererInterface()->graphicsApi()));
  return 0;
}

// The bare window's streaming, in a child on the scene graph `window` draws with, at its size.
StreamFigures bare_stream(QQuickWindow* window, bool paced, bool unthrottled) {
  const char* api = api_name(window->rendererInterface()->graphicsApi());
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--child-bare-stream"), QString::fromLatin1(api), QString::number(window->width()),
               QString::number(window->height()), QString::number(int(paced)), QString::number(int(unthrottled))});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return {};
  const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
  if (out.size() != 3 || out[2] != api) return {};
  return {out[0].toDouble(), out[1].toDouble()};
}

double bare_idle_percent(int ms) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-bare-idle"), QString::number(ms)});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return 0.0;
  return child.readAllStandardOutput().trimmed().toDouble();
}

// A bare Qt Quick window's frame, measured in a child process on the scene graph `window`
// draws with and at its size; 0 when the child could not draw the same way.
double bare_window_frame_ms(QQuickWindow* window) {
  static const double ms = [window] {
    const char* api = api_name(window->rendererInterface()->graphicsApi());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child-bare-window"), QString::fromLatin1(api), QString::number(window->width()),
                 QString::number(window->height())});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return 0.0;
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 2 || out[1] != api) return 0.0;
    return out[0].toDouble();
  }();
  return ms;
}

std::string renderer_label(QQuickWindow* window) {
  return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software scene graph"
                                                                                       : "OpenGL scene graph";
}

// 20,000 items: 2,000 finished turns of a question, reads, a command and answers.
void fill(Session& s) {
  using namespace qc::test;
  for (int t = 0; t < 2000; ++t) {
    s.items.push_back(user("Question number " + std::to_string(t) + ": make the build green please"));
    s.items.push_back(assistant("Looking at **the build** now."));
    for (int k = 0; k < 4; ++k) s.items.push_back(tool("Read", R"({"file_path":"/w/app/src/file.cpp"})"));
    s.items.push_back(tool("Bash", R"({"command":"make test"})"));
    s.items.push_back(notice("checked"));
    s.items.push_back(assistant("Fixed it.\n\n- one\n- two\n\n```sh\nmake\n```"));
    s.items.push_back(turn_end(12000, 0.01));
  }
  s.notify();
}

constexpr int kLongThreads = 4;

struct Program : test::WorkspaceFixture {
  void TestBody() override {}
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;

  // With a repository: the project is a git work tree of a few hundred files and the tick runs
  // on the program's own clock, as in use.
  explicit Program(bool repository = false) {
    const auto project = root.path() / "p";
    std::filesystem::create_directories(project);
    if (repository) {
      make_repository(project);
      real_clock = true;
      settle_rule = {false, 1};  // the old threads are not settled in the middle of the idle
    }
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (const char* id : {"other", "long", "fresh"}) write_thread(test::thread_record(id, project.string()));
    for (int i = 1; i <= kLongThreads; ++i) write_thread(test::thread_record("long" + std::to_string(i), project.string()));
    ws = start();
    fill(*ws->find_thread("long"));
    for (int i = 1; i <= kLongThreads; ++i) fill(*ws->find_thread("long" + std::to_string(i)));
    ws->focus_thread(0, ws->find_thread("other"));
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys);
    window->scene().settle();
  }
  ~Program() {
    window.reset();
    jobs.wait_idle();
  }
  QQuickWindow* qwindow() { return window->scene().window(); }

  static void git(const std::filesystem::path& dir, const QStringList& args) {
    QProcess p;
    p.start("git", QStringList{"-C", QString::fromStdString(dir.string()), "-c", "user.name=bench", "-c",
                               "user.email=bench@example.invalid"} + args);
    p.waitForFinished(60000);
  }
  static void make_repository(const std::filesystem::path& dir) {
    git(dir, {"init", "-q", "-b", "main"});
    for (int d = 0; d < 20; ++d) {
      const auto sub = dir / ("src" + std::to_string(d));
      std::filesystem::create_directories(sub);
      for (int f = 0; f < 20; ++f) {
        std::ofstream out(sub / ("file" + std::to_string(f) + ".cpp"));
        for (int l = 0; l < 50; ++l) out << "int line_" << l << " = " << d * f << ";\n";
      }
    }
    git(dir, {"add", "-A"});
    git(dir, {"commit", "-q", "-m", "bench"});
    std::ofstream(dir / "src0" / "file0.cpp", std::ios::app) << "// edited\n";
  }

  double last_switch_cpu_ms = 0;
  double last_stream_cores = 0;  // the whole process's processor time over the last stream, in cores
  double last_stream_fps = 0;    // frames drawn a second over the last stream
  double last_key_ms = 0, last_worst_key_ms = 0;  // keys typed while it streamed, to their frame

  // Wall time from asking for the thread to its frame on screen.
  double switch_to(const std::string& id) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = ui_thread_cpu_ms();
    ws->focus_thread(0, ws->find_thread(id));
    const double asked = double(t.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    const double events = double(t.nsecsElapsed()) / 1e6;
    wait_frame(qwindow());
    last_switch_cpu_ms = ui_thread_cpu_ms() - cpu0;
    if (qEnvironmentVariableIsSet("QC_BENCH_SPLIT"))
      std::printf("switch to %s: call %.1f ms, events %.1f ms, frame %.1f ms, UI thread %.1f ms\n", id.c_str(), asked,
                  events, double(t.nsecsElapsed()) / 1e6, last_switch_cpu_ms);
    return double(t.nsecsElapsed()) / 1e6;
  }

  // UI-thread processor time per second while 100 deltas a second stream into `id`.
  // A reply under way with no text coming (a tool running): its working light pulses.
  StreamFigures working_without_text(const char* id) {
    switch_to(id);
    Session& s = *ws->find_thread(id);
    s.status = SessionStatus::Working;
    s.items.push_back(test::user("work"));
    s.notify();
    wait_ms(100);
    const StreamFigures f = stream_into(qwindow(), 3000, [](int) {});
    s.status = SessionStatus::Idle;
    s.items.push_back(test::turn_end(3000));
    s.notify();
    return f;
  }

  // With `typing`, a key is typed into the composer every 300 ms as it streams.
  double streaming_ms_per_s(const char* id, bool typing = false) {
    switch_to(id);
    Session& s = *ws->find_thread(id);
    s.status = SessionStatus::Working;
    s.items.push_back(test::user("stream"));
    s.items.push_back(test::assistant(""));
    s.notify();
    wait_ms(100);
    QQuickItem* input = typing ? window->scene().item("composer-input") : nullptr;
    if (input) input->forceActiveFocus();
    const double start = ui_thread_cpu_ms();
    QElapsedTimer wall;
    wall.start();
    const StreamFigures f = stream_into(qwindow(), 3000, [&](int sent) {
      auto& a = *s.items.back().as<item::Assistant>();
      a.text += sent % 40 == 39 ? "\n\n" : "word ";
      a.shown = a.text.size();
      s.touch(s.items.size() - 1);
      s.notify();
    }, input);
    const double ms = (ui_thread_cpu_ms() - start) / (double(wall.elapsed()) / 1000.0);
    last_stream_cores = f.cores;
    last_stream_fps = f.fps;
    if (typing) {
      last_key_ms = f.key_to_frame_ms;
      last_worst_key_ms = f.worst_key_to_frame_ms;
    }
    s.status = SessionStatus::Idle;
    s.items.push_back(test::turn_end(3000));
    s.notify();
    return ms;
  }
};

void BM_Frame(benchmark::State& state) {
  const bool shader = state.range(0) != 0;
  if (shader) metal::ShadowBox::set_path(metal::ShadowPath::shader);
  {
    Program p;
    if (!p.window->ok()) {
      state.SkipWithError(p.window->error().toStdString().c_str());
    } else if (shader && renderer_label(p.qwindow()) != "OpenGL scene graph") {
      state.SkipWithError("the software scene graph draws no shaders");
    } else if (const double bare = bare_window_frame_ms(p.qwindow()); bare <= 0) {
      state.SkipWithError("the bare window could not be drawn on the program's scene graph");
    } else {
      double ms = 0;
      for (auto _ : state) ms = frame_cpu_ms(p.qwindow(), 60);
      state.counters["frame_cpu_ms"] = ms;
      state.counters["bare_cpu_ms"] = bare;
      state.counters["ratio"] = ms / bare;
      state.counters["goal"] = 3;
      state.SetLabel(renderer_label(p.qwindow()) + (shader ? ", shadow shader forced" : "") +
                     "; ratio over a bare window, goal <= 3");
    }
  }
  metal::ShadowBox::set_path(metal::ShadowPath::automatic);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgName("shader")->Iterations(1)->Unit(benchmark::kMillisecond);

// The composer has the keys (as it has at start); its caret blinks until it has had no input
// for the blink timeout, then stays solid and nothing changes.
void BM_Idle(benchmark::State& state) {
  const bool settled = state.range(0) != 0;
  constexpr int kMs = 12000;  // three branch-status rounds of the tick
  const double bare = bare_idle_percent(kMs);
  Program p(true);
  if (!p.window->ok()) {
    state.SkipWithError(p.window->error().toStdString().c_str());
    return;
  }
  p.qwindow()->requestActivate();
  if (QQuickItem* input = p.window->scene().item("composer-input")) input->forceActiveFocus();
  // Start-up over: the first branch status (which reads every folder once) is in.
  QElapsedTimer started;
  started.start();
  while ((!p.ws->git_actions().repo_status() || p.ws->git_actions().branch_refresh_pending()) &&
         started.elapsed() < 30000)
    wait_ms(50);
  wait_ms(settled ? metal::CaretBlink::kBlinkTimeoutMs + 1000 : 500);
  int frames = 0;
  QObject counter;  // declared after `frames`: its queued calls go before the count does
  QObject::connect(p.qwindow(), &QQuickWindow::frameSwapped, &counter, [&] { ++frames; });
  double percent = 0, children = 0;
  for (auto _ : state) {
    frames = 0;
    const double start = process_cpu_ms(), children_start = children_cpu_ms();
    wait_ms(kMs);
    percent = (process_cpu_ms() - start) / kMs * 100.0;
    children = (children_cpu_ms() - children_start) / kMs * 100.0;
  }
  state.counters["core_percent"] = percent;
  state.counters["children_percent"] = children;
  state.counters["total_percent"] = percent + children;
  state.counters["bare_percent"] = bare;
  state.counters["ratio"] = bare > 0 ? (percent + children) / bare : 0;
  state.counters["frames"] = frames;
  state.counters["goal_percent"] = 2;
  state.counters["goal_total_percent"] = 1;
  if (settled) state.counters["goal_frames"] = 0;
  state.SetLabel(renderer_label(p.qwindow()) +
                 (settled ? ", caret solid after the blink timeout: nothing drawn (goal 0 frames, < 2 % of a core)"
                          : ", caret blinking (each blink a frame): percent of a core, goal < 2") +
                 "; a repository open, git included: goal total < 1 %");
}
BENCHMARK(BM_Idle)->Arg(0)->Arg(1)->ArgName("settled")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SwitchToLongThread(benchmark::State& state) {
  Program p;
  if (!p.window->ok()) {
    state.SkipWithError(p.window->error().toStdString().c_str());
    return;
  }
  // Each long thread first shown (its chat made), then each again.
  std::vector<double> runs, cpu;
  for (auto _ : state) {
    const int n = int(runs.size());
    runs.push_back(p.switch_to("long" + std::to_string(n % kLongThreads + 1)));
    cpu.push_back(p.last_switch_cpu_ms);
    p.switch_to("other");
  }
  for (std::size_t i = 0; i < runs.size(); ++i) state.counters["run" + std::to_string(i + 1) + "_ms"] = runs[i];
  state.counters["worst_ms"] = *std::max_element(runs.begin(), runs.end());
  state.counters["worst_ui_cpu_ms"] = *std::max_element(cpu.begin(), cpu.end());
  state.counters["goal_ms"] = 100;
  state.SetLabel("20,000 items, first shown then again; every run's switch under the goal");
}
BENCHMARK(BM_SwitchToLongThread)->Iterations(2 * kLongThreads)->Unit(benchmark::kMillisecond);

bool g_unthrottled = false;  // the program would pace its window's frames here

void BM_StreamIntoLongThread(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  Program p;
  if (!p.window->ok()) {
    state.SkipWithError(p.window->error().toStdString().c_str());
    return;
  }
  if (paced) metal::pace_frames_if_unthrottled(*p.qwindow(), g_unthrottled);
  const StreamFigures bare = bare_stream(p.qwindow(), paced, g_unthrottled);
  double fresh = 0, long_thread = 0;
  for (auto _ : state) {
    fresh = p.streaming_ms_per_s("fresh");
    long_thread = p.streaming_ms_per_s("long");
  }
  const double cores = p.last_stream_cores, fps = p.last_stream_fps;
  p.streaming_ms_per_s("long", true);
  const StreamFigures working = p.working_without_text("long");
  state.counters["working_cores"] = working.cores;
  state.counters["working_frames_per_s"] = working.fps;
  state.counters["typing_cores"] = p.last_stream_cores;
  state.counters["typing_frames_per_s"] = p.last_stream_fps;
  state.counters["process_cores"] = cores;
  state.counters["process_goal_cores"] = 1;
  // At most one frame a display interval, however many deltas come in it.
  state.counters["frames_per_s"] = fps;
  state.counters["key_to_frame_ms"] = p.last_key_ms;
  state.counters["worst_key_to_frame_ms"] = p.last_worst_key_ms;
  state.counters["bare_cores"] = bare.cores;
  state.counters["bare_frames_per_s"] = bare.fps;
  state.counters["cores_over_bare"] = bare.cores > 0 ? p.last_stream_cores / bare.cores : 0;
  state.counters["display_hz"] = p.qwindow()->screen() ? p.qwindow()->screen()->refreshRate() : 0;
  state.counters["new_thread_ui_ms_per_s"] = fresh;
  state.counters["long_thread_ui_ms_per_s"] = long_thread;
  state.counters["ratio"] = fresh > 0 ? long_thread / fresh : 0;
  state.counters["goal"] = 1.5;
  state.SetLabel(renderer_label(p.qwindow()) + (paced ? ", paced" : ", not paced") +
                 "; 100 deltas/s, UI-thread time, 20,000 items over a new thread");
}
BENCHMARK(BM_StreamIntoLongThread)->Arg(1)->Arg(0)->ArgName("paced")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc > 4 && std::strcmp(argv[1], "--child-bare-window") == 0)
    return bare_window_child(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (argc > 2 && std::strcmp(argv[1], "--child-bare-idle") == 0) return bare_idle_child(std::atoi(argv[2]));
  if (argc > 6 && std::strcmp(argv[1], "--child-bare-stream") == 0)
    return bare_stream_child(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) != 0,
                             std::atoi(argv[6]) != 0);
  const qc::SceneGraph chosen = qc::choose_scene_graph();  // as the program does
  g_unthrottled = chosen.unthrottled;
  std::printf("scene graph: %s%s%s\n",
              chosen.software_renderer ? "software (OpenGL would be a software rasteriser)" : "Qt's choice",
              chosen.unthrottled ? "; frames paced (the swap does not wait)" : "",
              chosen.no_depth_buffer ? "; no depth or stencil buffer, in the bare windows too" : "");
  qc::metal::take_over_caret_blink();  // as the program does
  qc::install_builtin_fonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
