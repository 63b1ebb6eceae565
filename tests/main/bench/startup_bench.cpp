// bench_startup: the program's start, from spawning the process to its window's first frame,
// offscreen, with 0, 200 and 1,000 saved threads of 500 items each, beside a bare Qt Quick window
// started the same way in the same run (runs alternated, medians). Each start is a fresh process:
// this binary run again as "--child program <data folder>" (the program's own launch) or "--child
// bare". A third start, "--child bare-imports", is the bare window importing the Qt Quick modules
// the window is built from: the part of the budget those imports take before the window's own
// work begins.
// A home's first start stays until the shadow boxes it rasterised are kept on disk; the measured
// starts come after it and find them, as every start of a user's program after its first does.
// Two frames are timed: the first frame, and the first frame that shows both a saved thread's row
// in the sidebar and the start-up thread's composer. On a busy machine with few cores the saved
// threads may still be read when the first frame is drawn (the window then opens without them):
// how many runs had them in at the first frame is printed.
// Each program start then quits (the application's own quit: the quit handlers save and stop the
// agents, then everything is torn down as at a user's quit); the time from the quit to the end of
// the process is set beside the same quit with no saved threads.
// Printed: the first frame's ratio against its goal (2.5x with 200 threads), the rows-and-composer
// frame's ratio (goal 3x with 200 and with 1,000), the quit's ratio over the empty quit (goal 2x),
// the first start's own figure (one run), and the peak memory's growth over the no-thread start
// against the threads' files (goal under 1.5x).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "main/app.h"
#include "main/launch.h"
#include "main/main_window.h"
#include "records/saved_thread.h"
#include "support/bench_thread.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "toolkit/app_hooks.h"
#include "workspace/workspace.h"

extern char** environ;

namespace {

using namespace qc;
using Clock = std::chrono::steady_clock;

std::size_t peak_kib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6));
  return 0;
}

// ---- the child: one start, reported on stdout ----

void report_and_leave(const char* what) {
  std::printf("%s %zu\n", what, peak_kib());
  std::fflush(stdout);
  std::_Exit(0);
}

// The Qt Quick modules the window is built from, beyond Qt Quick itself, in the style it uses.
constexpr const char* kWindowQtImports =
    "import QtQml\nimport Qt.labs.qmlmodels\nimport QtQuick.Controls\nimport QtQuick.Controls.Basic\n"
    "import QtQuick.Layouts\nimport QtQuick.Window\n";

// `qt_imports`: the same window importing the window's Qt Quick modules too, the least any window
// built from them pays before its first frame.
int child_bare(int argc, char** argv, bool qt_imports) {
  if (qt_imports) QQuickStyle::setStyle(QStringLiteral("Basic"));
  QGuiApplication gui(argc, argv);
  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  QQmlComponent component(view.engine());
  component.setData(QByteArray(qt_imports ? kWindowQtImports : "") +
                        "import QtQuick\nRectangle { color: \"#f4f4f2\"; Text { x: 20; y: 20; text: \"Quorline Rido\" } }",
                    QUrl());
  view.setContent(QUrl(), &component, component.create());
  view.resize(main_window_options().size);
  QObject::connect(&view, &QQuickWindow::frameSwapped, [] { report_and_leave("frame"); });
  view.show();
  return gui.exec();
}

// What of the window is made and visible: the composer, and a saved thread's row in the sidebar.
struct Shown {
  bool composer = false, row = false;
};
void find_shown(QQuickItem* item, Shown& shown) {
  if (!item->isVisible()) return;
  const QString name = item->objectName();
  if (name == QLatin1String("composer-input")) shown.composer = true;
  if (name.startsWith(QLatin1String("thread-bench-"))) shown.row = true;
  for (QQuickItem* child : item->childItems()) {
    if (shown.composer && shown.row) return;
    find_shown(child, shown);
  }
}
bool shows_rows_and_composer(QQuickItem* root, bool rows_expected) {
  Shown shown;
  find_shown(root, shown);
  return shown.composer && (shown.row || !rows_expected);
}

// `settle`: the first start of a home stays until the boxes it rasterised are kept on disk, as
// they are once a user's window has been open a few seconds.
// `rows`: saved threads are there, so the frame waited for shows their rows too.
int child_program(const char* program_name, const std::string& project, bool settle, bool rows) {
  static int qt_argc = 1;
  static char* qt_argv[] = {const_cast<char*>(program_name), nullptr};
  warm_start_heaps();
  QGuiApplication::setApplicationName(main_window_options().app_id);
  QGuiApplication gui(qt_argc, qt_argv);
  App app;
  if (!launch(app, project)) return 1;
  bool framed = false, viewed = false;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* quick = qobject_cast<QQuickWindow*>(w))
      QObject::connect(quick, &QQuickWindow::frameSwapped, [&framed, &viewed, quick, &app, rows] {
        if (!framed) {
          framed = true;
          const bool threads_in = app.workspace() && app.workspace()->is_ready();
          std::printf("threads_in %d\nframe %zu\n", threads_in ? 1 : 0, peak_kib());
        }
        // The frame just drawn is the one whose items are there now.
        if (!viewed && shows_rows_and_composer(quick->contentItem(), rows)) {
          viewed = true;
          std::printf("view %zu\n", peak_kib());
        }
        std::fflush(stdout);
      });
  // The peak is read once the saved threads are in.
  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    if (!framed || !viewed || !app.workspace() || !app.workspace()->is_ready()) return;
    if (settle && !std::filesystem::exists(std::string(std::getenv("XDG_CACHE_HOME")) + "/quorline-code/boxes.bin"))
      return;
    ready.stop();
    std::printf("ready %zu\n", peak_kib());
    if (settle) {
      std::fflush(stdout);
      std::_Exit(0);
    }
    // The quit as the user's: the quit handlers, then the teardown, then the process's end.
    std::printf("quitting 0\n");
    std::fflush(stdout);
    app.hooks().quit_application();
  });
  ready.start(5);
  return gui.exec();
}

// ---- the parent ----


constexpr std::size_t kItemsPerThread = 500;

// A home of its own: data, config and cache folders, a project, and `count` saved threads.
struct Home {
  test::TempDir root;
  std::filesystem::path project = root.path() / "project";
  std::size_t bytes = 0;

  explicit Home(std::size_t count) {
    const auto threads = root.path() / "data/quorline-code/threads";
    std::filesystem::create_directories(threads);
    std::filesystem::create_directories(project);
    // No release checks: nothing may leave the machine.
    std::filesystem::create_directories(root.path() / "config/quorline-code");
    test::write_text(root.path() / "config/quorline-code/settings.json", R"({"update_checks": false})");
    std::filesystem::create_directories(root.path() / "cache");
    for (std::size_t i = 0; i < count; ++i) {
      auto text = test::bench_thread(i, project.string(), kItemsPerThread).serialize();
      bytes += text.bytes->size();
      test::write_text(threads / ("bench-" + std::to_string(i) + ".json"), *text.bytes);
    }
  }
};

struct Start {
  double frame_ms = 0, view_ms = 0;
  double quit_ms = 0;  // from the quit to the end of the process
  bool threads_in = false;  // the saved threads were in at the first frame
  std::size_t frame_peak_kib = 0, ready_peak_kib = 0;
  bool ok = false;
};

Start run_child(const std::string& self, const std::vector<std::string>& args, const Home& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("HOME=") || v.starts_with("XDG_") || v.starts_with("QT_QPA_PLATFORM=")) continue;
    env.emplace_back(v);
  }
  const auto root = home.root.path().string();
  env.push_back("HOME=" + root);
  env.push_back("XDG_DATA_HOME=" + root + "/data");
  env.push_back("XDG_CONFIG_HOME=" + root + "/config");
  env.push_back("XDG_CACHE_HOME=" + root + "/cache");
  env.push_back("XDG_RUNTIME_DIR=" + root);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  if (!std::getenv("QT_QUICK_BACKEND")) env.push_back("QT_QUICK_BACKEND=software");
  std::vector<char*> argv{const_cast<char*>(self.c_str())}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addchdir_np(&actions, home.project.c_str());
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  Start result;
  if (spawned != 0) {
    ::close(out[0]);
    return result;
  }
  FILE* lines = ::fdopen(out[0], "r");
  char what[16];
  std::size_t kib = 0;
  std::optional<Clock::time_point> quitting;
  while (std::fscanf(lines, "%15s %zu", what, &kib) == 2) {
    if (std::strcmp(what, "frame") == 0) {
      result.frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      result.frame_peak_kib = kib;
      result.ok = true;
    } else if (std::strcmp(what, "threads_in") == 0) {
      result.threads_in = kib != 0;
    } else if (std::strcmp(what, "view") == 0) {
      result.view_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    } else if (std::strcmp(what, "ready") == 0) {
      result.ready_peak_kib = kib;
    } else if (std::strcmp(what, "quitting") == 0) {
      quitting = Clock::now();
    }
  }
  std::fclose(lines);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (quitting) result.quit_ms = std::chrono::duration<double, std::milli>(Clock::now() - *quitting).count();
  return result;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Figures {
  double program_ms = 0, bare_ms = 0;
  double bare_imports_ms = 0;  // the bare window importing the window's Qt Quick modules
  double view_ms = 0;  // the first frame with the saved threads' rows and the composer
  double quit_ms = 0;  // the quit, to the end of the process
  int runs = 0, threads_in = 0;  // starts measured, and those with the threads in at the first frame
  double first_start_ms = 0;  // the home's first start: no boxes kept yet, one run
  double peak_mib = 0;
  std::size_t bytes = 0;
};

Figures measure(const std::string& self, std::size_t threads, int runs) {
  Home home(threads);
  // The home's files go to disk now, not under the measured starts.
  ::sync();
  std::vector<double> program, view, bare, bare_imports, peaks, quits;
  int f_runs = 0, f_threads_in = 0;
  run_child(self, {"--child", "bare"}, home);  // warms the file cache for both
  const std::string rows = threads > 0 ? "rows" : "-";
  const Start first = run_child(self, {"--child", "program", home.project.string(), rows, "settle"}, home);
  for (int i = 0; i < runs; ++i) {
    const Start b = run_child(self, {"--child", "bare"}, home);
    const Start bi = run_child(self, {"--child", "bare-imports"}, home);
    const Start p = run_child(self, {"--child", "program", home.project.string(), rows}, home);
    if (b.ok) bare.push_back(b.frame_ms);
    if (bi.ok) bare_imports.push_back(bi.frame_ms);
    if (p.ok) {
      program.push_back(p.frame_ms);
      if (p.view_ms > 0) view.push_back(p.view_ms);
      if (p.quit_ms > 0) quits.push_back(p.quit_ms);
      ++f_runs;
      if (p.threads_in) ++f_threads_in;
      peaks.push_back(double(std::max(p.frame_peak_kib, p.ready_peak_kib)) / 1024.0);
    }
  }
  Figures f;
  f.program_ms = median(program);
  f.bare_ms = median(bare);
  f.bare_imports_ms = median(bare_imports);
  f.view_ms = median(view);
  f.quit_ms = median(quits);
  f.runs = f_runs;
  f.threads_in = f_threads_in;
  f.first_start_ms = first.frame_ms;
  f.peak_mib = median(peaks);
  f.bytes = home.bytes;
  return f;
}

void BM_StartUp(benchmark::State& state) {
  static std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  static Figures none;
  const std::size_t threads = std::size_t(state.range(0));
  Figures f;
  for (auto _ : state) f = measure(self, threads, 15);
  if (threads == 0) none = f;
  const double ratio = f.bare_ms > 0 ? f.program_ms / f.bare_ms : 0;
  state.counters["first_frame_ms"] = f.program_ms;
  state.counters["bare_ms"] = f.bare_ms;
  state.counters["ratio"] = ratio;
  state.counters["peak_mib"] = f.peak_mib;
  const char* goal = threads == 200 ? "2.5" : "-";
  const double view_ratio = f.bare_ms > 0 ? f.view_ms / f.bare_ms : 0;
  state.counters["view_ms"] = f.view_ms;
  state.counters["view_ratio"] = view_ratio;
  std::printf("%zu threads: first frame %.0f ms, bare window %.0f ms, ratio %.2f (goal %s), peak %.0f MiB\n",
              threads, f.program_ms, f.bare_ms, ratio, goal, f.peak_mib);
  std::printf("%zu threads: the first frame with the sidebar's rows and the composer %.0f ms, ratio %.2f (goal %s); "
              "the saved threads were in at the first frame in %d of %d runs\n",
              threads, f.view_ms, view_ratio, threads > 0 ? "3" : "-", f.threads_in, f.runs);
  state.counters["quit_ms"] = f.quit_ms;
  if (threads == 0) {
    std::printf("%zu threads: quit %.0f ms\n", threads, f.quit_ms);
  } else if (none.quit_ms > 0) {
    const double quit_ratio = f.quit_ms / none.quit_ms;
    state.counters["quit_ratio"] = quit_ratio;
    std::printf("%zu threads: quit %.0f ms, the empty quit %.0f ms, ratio %.2f (goal 2)\n", threads, f.quit_ms,
                none.quit_ms, quit_ratio);
  }
  const double imports_ratio = f.bare_ms > 0 ? f.bare_imports_ms / f.bare_ms : 0;
  state.counters["bare_imports_ratio"] = imports_ratio;
  std::printf("%zu threads: the bare window importing the window's Qt Quick modules (Controls, Layouts, Window, "
              "labs models) %.0f ms, ratio %.2f: what they take of the goal before any of the window's own work\n",
              threads, f.bare_imports_ms, imports_ratio);
  std::printf("%zu threads: the home's first start (no shadow boxes kept yet, one run): first frame %.0f ms, ratio %.2f\n",
              threads, f.first_start_ms, f.bare_ms > 0 ? f.first_start_ms / f.bare_ms : 0);
  if (threads > 0 && none.peak_mib > 0 && f.bytes > 0) {
    const double files_mib = double(f.bytes) / (1024.0 * 1024.0);
    const double grown = (f.peak_mib - none.peak_mib) / files_mib;
    state.counters["peak_ratio"] = grown;
    std::printf("%zu threads: peak grew %.0f MiB over no threads for %.0f MiB of files, ratio %.2f (goal under 1.5)\n",
                threads, f.peak_mib - none.peak_mib, files_mib, grown);
  }
  std::fflush(stdout);
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    if (std::strcmp(argv[2], "bare") == 0) return child_bare(argc, argv, false);
    if (std::strcmp(argv[2], "bare-imports") == 0) return child_bare(argc, argv, true);
    if (std::strcmp(argv[2], "program") == 0 && argc >= 5)
      return child_program(argv[0], argv[3], argc >= 6 && std::strcmp(argv[5], "settle") == 0,
                           std::strcmp(argv[4], "rows") == 0);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
