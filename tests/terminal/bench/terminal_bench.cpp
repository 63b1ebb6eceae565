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

#include "support/command_output.h"
#include "terminal/pty_backend.h"

namespace {

using namespace qc::terminal;
namespace fs = std::filesystem;

constexpr int kColumns = 200, kLines = 50;
constexpr std::size_t kSegment = 25u << 20;
constexpr double kGoal = 0.8;

struct Workdir {
  fs::path dir = fs::temp_directory_path() / ("qc-bench-terminal-" + std::to_string(::getpid()));
  Workdir() {
    fs::create_directories(dir);
    std::ofstream(dir / ".bashrc") << "PS1='$ '\n";
  }
  ~Workdir() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

// The four kinds of output, 25 MB each, the long wrapping lines last so the scrollback ends full
// of 200-column rows.
void write_input(const fs::path& file) {
  std::mt19937 random(11);
  std::ofstream out(file, std::ios::binary);
  auto word = [&](std::string& line) {
    const int n = 2 + static_cast<int>(random() % 8);
    for (int i = 0; i < n; ++i) line.push_back(static_cast<char>('a' + random() % 26));
    line.push_back(' ');
  };
  std::size_t written = 0;
  std::string line;
  auto finish_line = [&] {
    line += "\n";
    out << line;
    written += line.size();
    line.clear();
  };
  for (std::size_t goal = kSegment; written < goal;) {  // plain
    while (line.size() < 80) word(line);
    finish_line();
  }
  for (std::size_t goal = 2 * kSegment; written < goal;) {  // SGR colours
    for (int i = 0; i < 8; ++i) {
      line += (i % 2 ? "\x1b[38;5;" + std::to_string(random() % 256) + "m"
                     : "\x1b[1;38;2;" + std::to_string(random() % 256) + ";40;90m");
      word(line);
      line += "\x1b[0m";
    }
    finish_line();
  }
  for (std::size_t goal = 3 * kSegment; written < goal;) {  // wide characters
    for (int i = 0; i < 40; ++i) {
      const char32_t c = 0x4e00 + random() % 2000;
      line.push_back(static_cast<char>(0xE0 | (c >> 12)));
      line.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      line.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    finish_line();
  }
  for (std::size_t goal = 4 * kSegment; written < goal;) {  // long lines wrapping over 5 rows
    while (line.size() < 1000) word(line);
    line.resize(1000);
    finish_line();
  }
}

long rss_kib(long pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

struct TmuxRun {
  double seconds = 0;
  double memory_mb = 0;
};

TmuxRun run_tmux(const Workdir& w, const fs::path& input) {
  const std::string sock = "qc-bench-" + std::to_string(::getpid());
  const std::string tmux = "HOME=" + w.dir.string() + " tmux -L " + sock + " -f " + (w.dir / "tmux.conf").string();
  std::ofstream(w.dir / "tmux.conf") << "set -g history-limit 10000\n";
  qc::test::command_output(tmux + " new-session -d -x " + std::to_string(kColumns) + " -y " + std::to_string(kLines) +
              " 'cd " + w.dir.string() + " && exec bash'");
  auto pane = [&] { return qc::test::command_output(tmux + " capture-pane -p"); };
  for (int i = 0; i < 200 && pane().find('$') == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const long server = std::stol("0" + qc::test::command_output(tmux + " display -p '#{pid}'"));
  const long before = rss_kib(server);
  QElapsedTimer timer;
  qc::test::command_output(tmux + " send-keys 'cat " + input.string() + "; echo TMUX-$((40+2))-DONE' Enter");
  timer.start();
  while (pane().find("TMUX-42-DONE") == std::string::npos && timer.elapsed() < 600000)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  TmuxRun r;
  r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  r.memory_mb = static_cast<double>(rss_kib(server) - before) / 1024.0;
  qc::test::command_output(tmux + " kill-server");
  return r;
}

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
