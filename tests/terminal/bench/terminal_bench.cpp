// Output through bash into the terminal core at 200x50, beside tmux 3.3a at the same size with
// `history-limit 10000` running the same command in the same run:
// - `cat` of 100 MB (plain text, SGR colours, wide characters, long wrapping lines). Prints our
//   time and tmux's, `ratio` ours over tmux's (goal <= 0.8), and the memory of a full scrollback
//   at 200 columns beside tmux's (goal: below it).
// - `yes | head -c 200M`: a hundred million one-character lines, each a scroll. Prints both times
//   and the ratio (goal <= 1), and what the process grew by over them (goal: no more than its
//   scrollback's few MiB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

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

struct OurRun {
  double seconds = 0;
  double ring_mb = 0;
  double grown_mb = 0;  // resident memory gained from the keys to the marker
  double history_lines = 0;
};

// `command` typed into bash in our terminal, timed from the keys to the marker echoed after it.
OurRun run_ours(const Workdir& w, const std::string& command) {
  static int argc = 1;
  static char name[] = "bench_terminal";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
  OurRun r;
  qc::process::Environment env = qc::process::Environment::current();
  env.set("HOME", w.dir.string());
  env.set("SHELL", "/bin/bash");
  bool done = false;
  std::unique_ptr<PtyBackend> backend;
  auto marker_seen = [&] {
    std::lock_guard lock(backend->terminal()->mu);
    const auto& core = backend->terminal()->core;
    const int row = core.cursor().line;
    for (int line = std::max(0, row - 2); line <= row; ++line)
      if (core.line_text(line).find("OURS-42-DONE") != std::string::npos) return true;
    return false;
  };
  auto spawned = PtyBackend::spawn(pty_options(w.dir.string(), env), window_size(kColumns, kLines, 7.2f),
                                   [&](std::vector<TerminalEvent>&&) {
                                     if (backend && !done) done = marker_seen();
                                   });
  if (!spawned) {
    r.seconds = -1;
    return r;
  }
  backend = std::move(*spawned);
  // The loop sleeps until an event or the next tick, as the program's does: a spinning wait would
  // take a core from the reader and the shell.
  QTimer tick;
  tick.start(20);
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const long before = rss_kib(::getpid());
  QElapsedTimer timer;
  backend->write(command + "; echo OURS-$((40+2))-DONE\r");
  timer.start();
  while (!done && timer.elapsed() < 900000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  r.grown_mb = static_cast<double>(rss_kib(::getpid()) - before) / 1024.0;
  std::lock_guard lock(backend->terminal()->mu);
  r.ring_mb = static_cast<double>(backend->terminal()->core.scrollback().memory_bytes()) / (1 << 20);
  r.history_lines = static_cast<double>(backend->terminal()->core.history_size());
  return r;
}

bool have_tmux(benchmark::State& state) {
  if (qc::test::command_output("tmux -V").find("tmux") != std::string::npos) return true;
  state.SkipWithError("tmux is not installed");
  return false;
}

void BM_CatThroughBash(benchmark::State& state) {
  Workdir w;
  const fs::path input = w.dir / "input.txt";
  write_input(input);
  if (!have_tmux(state)) return;
  const TmuxRun tmux = run_tmux(w, input);
  OurRun ours;
  for (auto _ : state) {
    ours = run_ours(w, "cat " + input.string());
    if (ours.seconds < 0) {
      state.SkipWithError("no terminal");
      return;
    }
    state.SetIterationTime(ours.seconds);
    state.counters["history_lines"] = ours.history_lines;
  }
  state.counters["ours_s"] = ours.seconds;
  state.counters["tmux_s"] = tmux.seconds;
  state.counters["ratio"] = tmux.seconds > 0 ? ours.seconds / tmux.seconds : 0;
  state.counters["goal_ratio"] = kGoal;
  state.counters["ring_MiB"] = ours.ring_mb;
  state.counters["tmux_MiB"] = tmux.memory_mb;
  state.counters["mem_ratio"] = tmux.memory_mb > 0 ? ours.ring_mb / tmux.memory_mb : 0;
  const double ratio = ours.seconds / tmux.seconds;
  std::printf("cat 100 MB at %dx%d: ours %.2f s, tmux %.2f s, ratio %.2f (goal <= %.1f): %s\n", kColumns, kLines,
              ours.seconds, tmux.seconds, ratio, kGoal, ratio <= kGoal ? "met" : "missed");
  std::printf("full scrollback at %d columns: ours %.1f MiB, tmux %.1f MiB, ratio %.2f (goal < 1): %s\n", kColumns,
              ours.ring_mb, tmux.memory_mb, ours.ring_mb / tmux.memory_mb,
              ours.ring_mb < tmux.memory_mb ? "met" : "missed");
}
BENCHMARK(BM_CatThroughBash)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_YesThroughBash(benchmark::State& state) {
  Workdir w;
  if (!have_tmux(state)) return;
  const std::string command = "yes | head -c 200M";
  const TmuxRun tmux = run_tmux_command(w, command);
  OurRun ours;
  for (auto _ : state) {
    ours = run_ours(w, command);
    if (ours.seconds < 0) {
      state.SkipWithError("no terminal");
      return;
    }
    state.SetIterationTime(ours.seconds);
  }
  const double ratio = ours.seconds / tmux.seconds;
  state.counters["ours_s"] = ours.seconds;
  state.counters["tmux_s"] = tmux.seconds;
  state.counters["ratio"] = tmux.seconds > 0 ? ratio : 0;
  state.counters["grown_MiB"] = ours.grown_mb;
  state.counters["ring_MiB"] = ours.ring_mb;
  std::printf("yes | head -c 200M at %dx%d: ours %.2f s, tmux %.2f s, ratio %.2f (goal <= 1.0): %s\n", kColumns,
              kLines, ours.seconds, tmux.seconds, ratio, ratio <= 1.0 ? "met" : "missed");
  std::printf("over its 100 million lines the process grew by %.1f MiB (scrollback %.1f MiB, %.0f lines)\n",
              ours.grown_mb, ours.ring_mb, ours.history_lines);
}
BENCHMARK(BM_YesThroughBash)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
