// bench_git [--files=N] [benchmark flags]: builds a repository of N tracked files (100,000 by
// default) with 1,000 of them changed, in a temporary folder with git's own config cut off.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "git/git_jobs.h"
#include "git/repo_status.h"
#include "git/runner.h"

namespace {

namespace fs = std::filesystem;

std::size_t g_files = 100000;
constexpr std::size_t kChanged = 1000;
constexpr std::size_t kProjects = 30;
fs::path g_root;

qint64 thread_cpu_ns() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void must(const qc::Result<std::string>& r, const char* what) {
  if (!r) {
    std::cerr << what << ": " << r.error().text() << "\n";
    std::exit(1);
  }
}

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

fs::path make_repo(const fs::path& dir, std::size_t files, std::size_t changed) {
  fs::create_directories(dir);
  must(qc::git::run(dir.string(), {"init", "-q", "-b", "main"}), "init");
  for (std::size_t i = 0; i < files; ++i) {
    write(dir / ("d" + std::to_string(i / 1000)) / ("f" + std::to_string(i) + ".txt"),
          "line one of " + std::to_string(i) + "\nline two\n");
  }
  must(qc::git::run(dir.string(), {"add", "-A"}), "add");
  must(qc::git::run(dir.string(), {"commit", "-q", "-m", "tree"}), "commit");
  for (std::size_t i = 0; i < changed; ++i) {
    const std::size_t n = i * (files / changed);
    std::ofstream(dir / ("d" + std::to_string(n / 1000)) / ("f" + std::to_string(n) + ".txt"), std::ios::app)
        << "added\n";
  }
  return dir;
}

const fs::path& large_repo() {
  static const fs::path repo = make_repo(g_root / "large", g_files, kChanged);
  return repo;
}

void BM_RepoStatus(benchmark::State& state) {
  const std::string dir = large_repo().string();
  std::size_t files = 0;
  for (auto _ : state) {
    auto status = qc::git::repo_status(dir);
    files = status ? status->files.size() : 0;
    benchmark::DoNotOptimize(files);
  }
  state.counters["changed_files"] = static_cast<double>(files);
}

void BM_GitStatusPorcelainV2(benchmark::State& state) {
  const std::string dir = large_repo().string();
  for (auto _ : state) {
    auto out = qc::git::run_bytes(dir, {"status", "--porcelain=v2", "-z"});
    benchmark::DoNotOptimize(out);
  }
}

// Both on the same tree, alternating, so the machine's load weighs on each alike.
void BM_StatusRatio(benchmark::State& state) {
  const std::string dir = large_repo().string();
  double ours = 0, theirs = 0;
  QElapsedTimer clock;
  for (auto _ : state) {
    clock.start();
    benchmark::DoNotOptimize(qc::git::repo_status(dir));
    ours += static_cast<double>(clock.nsecsElapsed());
    clock.start();
    benchmark::DoNotOptimize(qc::git::run_bytes(dir, {"status", "--porcelain=v2", "-z"}));
    theirs += static_cast<double>(clock.nsecsElapsed());
  }
  state.counters["repo_status_ms"] = ours / 1e6 / static_cast<double>(state.iterations());
  state.counters["git_status_ms"] = theirs / 1e6 / static_cast<double>(state.iterations());
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

// 30 saved projects load their facts at start-up while the UI thread keeps a 1 ms timer: the
// longest gap between its ticks is how long the window could not draw.
void BM_StartupFactsUiGap(benchmark::State& state) {
  std::vector<fs::path> folders;
  for (std::size_t i = 0; i < kProjects; ++i) {
    const fs::path dir = g_root / ("project" + std::to_string(i));
    if (!fs::exists(dir)) make_repo(dir, 200, 20);
    folders.push_back(dir);
  }
  double worst_gap = 0, worst_busy = 0, load_ms = 0;
  for (auto _ : state) {
    qc::jobs::Jobs jobs;
    QObject receiver;
    std::size_t loaded = 0;
    QElapsedTimer total, since_tick;
    qint64 gap = 0;
    QTimer tick;
    tick.setInterval(1);
    // The wall gap also counts time the system gave to other processes; the processor time the
    // UI thread itself spent between two ticks is what our code costs it.
    qint64 busy = 0, cpu_at_tick = thread_cpu_ns();
    QObject::connect(&tick, &QTimer::timeout, [&] {
      gap = std::max(gap, since_tick.nsecsElapsed());
      since_tick.restart();
      const qint64 now = thread_cpu_ns();
      busy = std::max(busy, now - cpu_at_tick);
      cpu_at_tick = now;
    });
    total.start();
    since_tick.start();
    tick.start();
    // A real event loop: processEvents with a time limit spins, and the spinning thread would
    // compete with the jobs it waits for.
    QEventLoop loop;
    qc::git::load_project_git(jobs, folders, &receiver, [&](qc::git::ProjectGitInfo) {
      if (++loaded == folders.size()) loop.quit();
    });
    loop.exec();
    gap = std::max(gap, since_tick.nsecsElapsed());
    tick.stop();
    load_ms += static_cast<double>(total.nsecsElapsed()) / 1e6;
    worst_gap = std::max(worst_gap, static_cast<double>(gap) / 1e6);
    worst_busy = std::max(worst_busy, static_cast<double>(busy) / 1e6);
    jobs.wait_idle();
  }
  state.counters["longest_ui_gap_ms"] = worst_gap;
  state.counters["longest_ui_busy_ms"] = worst_busy;
  state.counters["all_loaded_ms"] = load_ms / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RepoStatus)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GitStatusPorcelainV2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StatusRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupFactsUiGap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("--files=")) {
      g_files = std::stoul(a.substr(8));
    } else {
      args.push_back(argv[i]);
    }
  }
  std::string pattern = (fs::temp_directory_path() / "qc-bench-git-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  g_root = pattern;
  fs::create_directories(g_root / "home");
  write(g_root / "home/.gitconfig", "[user]\n\tname = Bench\n\temail = bench@example.invalid\n");
  ::setenv("HOME", (g_root / "home").c_str(), 1);
  ::setenv("GIT_CONFIG_GLOBAL", (g_root / "home/.gitconfig").c_str(), 1);
  ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(g_root, ignored);
  return 0;
}
