// `cat` of 100 MB (plain text, SGR colours, wide characters, long wrapping lines) through bash into
// the terminal core at 200x50, beside tmux 3.3a at the same size with `history-limit 10000`, the
// same file in the same run. Prints our time and tmux's, `ratio` ours over tmux's (goal <= 0.8),
// and the memory of a full scrollback at 200 columns beside tmux's (goal: below it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "support/cat_bench.h"
#include "support/command_output.h"
#include "terminal/pty_backend.h"

namespace {

using namespace qc::terminal;
using namespace qc::test::cat_bench;
namespace fs = std::filesystem;

void BM_CatThroughBash(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench_terminal";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
  Workdir w;
  const fs::path input = w.dir / "input.txt";
  write_input(input);
  if (qc::test::command_output("tmux -V").find("tmux") == std::string::npos) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  const TmuxRun tmux = run_tmux(w, input);

  double ours = 0, ring_mb = 0;
  for (auto _ : state) {
    qc::process::Environment env = qc::process::Environment::current();
    env.set("HOME", w.dir.string());
    env.set("SHELL", "/bin/bash");
    bool done = false;
    std::unique_ptr<PtyBackend> backend;
    auto marker_seen = [&] {
      std::lock_guard lock(backend->terminal()->mu);
      const auto& core = backend->terminal()->core;
      const int row = core.cursor().line;
      for (int r = std::max(0, row - 2); r <= row; ++r)
        if (core.line_text(r).find("OURS-42-DONE") != std::string::npos) return true;
      return false;
    };
    auto spawned = PtyBackend::spawn(pty_options(w.dir.string(), env), window_size(kColumns, kLines, 7.2f),
                                     [&](std::vector<TerminalEvent>&&) {
                                       if (backend && !done) done = marker_seen();
                                     });
    if (!spawned) {
      state.SkipWithError(spawned.error().text().c_str());
      return;
    }
    backend = std::move(*spawned);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer timer;
    backend->write("cat " + input.string() + "; echo OURS-$((40+2))-DONE\r");
    timer.start();
    while (!done && timer.elapsed() < 600000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ours = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(ours);
    std::lock_guard lock(backend->terminal()->mu);
    ring_mb = static_cast<double>(backend->terminal()->core.scrollback().memory_bytes()) / (1 << 20);
    state.counters["history_lines"] = static_cast<double>(backend->terminal()->core.history_size());
  }
  state.counters["ours_s"] = ours;
  state.counters["tmux_s"] = tmux.seconds;
  state.counters["ratio"] = tmux.seconds > 0 ? ours / tmux.seconds : 0;
  state.counters["goal_ratio"] = kGoal;
  state.counters["ring_MiB"] = ring_mb;
  state.counters["tmux_MiB"] = tmux.memory_mb;
  state.counters["mem_ratio"] = tmux.memory_mb > 0 ? ring_mb / tmux.memory_mb : 0;
  std::printf("cat 100 MB at %dx%d: ours %.2f s, tmux %.2f s, ratio %.2f (goal <= %.1f): %s\n", kColumns, kLines,
              ours, tmux.seconds, ours / tmux.seconds, kGoal, ours / tmux.seconds <= kGoal ? "met" : "missed");
  std::printf("full scrollback at %d columns: ours %.1f MiB, tmux %.1f MiB, ratio %.2f (goal < 1): %s\n", kColumns,
              ring_mb, tmux.memory_mb, ring_mb / tmux.memory_mb, ring_mb < tmux.memory_mb ? "met" : "missed");
}
BENCHMARK(BM_CatThroughBash)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
