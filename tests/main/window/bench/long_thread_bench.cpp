// bench_long_thread: the program's window (every feature, offscreen, software scene graph) over
// a thread of 20,000 items beside a thread just begun, in the same run.
//   switch: from another thread to the long one until its frame is shown, each run (goal < 100 ms
//     every run; the first run also makes the thread's chat).
//   streaming: 100 deltas a second for 3 s into a running reply, each drained as the pump does;
//     the UI thread's processor time in the long thread over that in the new one (goal <= 1.5).
#include <benchmark/benchmark.h>
#include <time.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>

#include "assets/builtin_fonts.h"
#include "main/window/program_window.h"
#include "ui/chat/transcript/view/timeline_fixture.h"
#include "workspace/workspace_fixture.h"

Q_IMPORT_QML_PLUGIN(Quorline_MetalPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_ToolkitPlugin)
Q_IMPORT_QML_PLUGIN(Quorline_AssetsPlugin)

namespace {

using namespace qc;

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

struct Program : test::WorkspaceFixture {
  void TestBody() override {}
  std::unique_ptr<Workspace> ws;
  test::BoundKeys keys;
  std::unique_ptr<test::ProgramWindow> window;

  Program() {
    const auto project = root.path() / "p";
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (const char* id : {"other", "long", "fresh"}) write_thread(test::thread_record(id, project.string()));
    ws = start();
    fill(*ws->find_thread("long"));
    ws->focus_thread(0, ws->find_thread("other"));
    window = std::make_unique<test::ProgramWindow>(*ws, jobs, keys);
    window->scene().settle();
  }
  ~Program() {
    window.reset();
    jobs.wait_idle();
  }
  QQuickWindow* qwindow() { return window->scene().window(); }

  // Wall time from asking for the thread to its frame on screen.
  double switch_to(const char* id) {
    QElapsedTimer t;
    t.start();
    ws->focus_thread(0, ws->find_thread(id));
    wait_frame(qwindow());
    return double(t.nsecsElapsed()) / 1e6;
  }

  // UI-thread processor time per second while 100 deltas a second stream into `id`.
  double streaming_ms_per_s(const char* id) {
    switch_to(id);
    Session& s = *ws->find_thread(id);
    s.status = SessionStatus::Working;
    s.items.push_back(test::user("stream"));
    s.items.push_back(test::assistant(""));
    s.notify();
    wait_ms(100);
    const double start = ui_thread_cpu_ms();
    QElapsedTimer wall;
    wall.start();
    for (int sent = 0; wall.elapsed() < 3000; ++sent) {
      auto& a = *s.items.back().as<item::Assistant>();
      a.text += sent % 40 == 39 ? "\n\n" : "word ";
      a.shown = a.text.size();
      s.touch(s.items.size() - 1);
      s.notify();
      wait_ms(std::max<int>(0, int((sent + 1) * 10 - wall.elapsed())));
    }
    const double ms = (ui_thread_cpu_ms() - start) / (double(wall.elapsed()) / 1000.0);
    s.status = SessionStatus::Idle;
    s.items.push_back(test::turn_end(3000));
    s.notify();
    return ms;
  }
};

void BM_SwitchToLongThread(benchmark::State& state) {
  Program p;
  if (!p.window->ok()) {
    state.SkipWithError(p.window->error().toStdString().c_str());
    return;
  }
  std::vector<double> runs;
  for (auto _ : state) {
    runs.push_back(p.switch_to("long"));
    p.switch_to("other");
  }
  for (std::size_t i = 0; i < runs.size(); ++i) state.counters["run" + std::to_string(i + 1) + "_ms"] = runs[i];
  state.counters["worst_ms"] = *std::max_element(runs.begin(), runs.end());
  state.counters["goal_ms"] = 100;
  state.SetLabel("20,000 items; every run's switch under the goal");
}
BENCHMARK(BM_SwitchToLongThread)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StreamIntoLongThread(benchmark::State& state) {
  Program p;
  if (!p.window->ok()) {
    state.SkipWithError(p.window->error().toStdString().c_str());
    return;
  }
  double fresh = 0, long_thread = 0;
  for (auto _ : state) {
    fresh = p.streaming_ms_per_s("fresh");
    long_thread = p.streaming_ms_per_s("long");
  }
  state.counters["new_thread_ui_ms_per_s"] = fresh;
  state.counters["long_thread_ui_ms_per_s"] = long_thread;
  state.counters["ratio"] = fresh > 0 ? long_thread / fresh : 0;
  state.counters["goal"] = 1.5;
  state.SetLabel("100 deltas/s, UI-thread time, 20,000 items over a new thread");
}
BENCHMARK(BM_StreamIntoLongThread)->Iterations(1)->Unit(benchmark::kMillisecond);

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
