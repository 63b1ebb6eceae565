// bench_process_table [--processes=N] [benchmark flags]: a tree of N processes (2,000 by default)
// below the benchmark, read the way the Diagnostics page reads it every two seconds, beside
// `ps -e -o pid=,ppid=,rss=,times=,comm=,args=` (procps) in the same run, alternating; and the
// UI thread's part of a refresh, which has to stay under a millisecond.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_output.h"
#include "ui/settings/diagnostics/diagnostics_page.h"

namespace {

using namespace qc::diagnostics;

std::size_t g_processes = 2000;
std::vector<pid_t> g_children;

// Each child of the benchmark starts `per_child - 1` children of its own; all sleep until the
// benchmark goes (their parent's death kills them).
void grow_tree(std::size_t total) {
  const std::size_t per_child = 50;
  const std::size_t children = (total + per_child - 1) / per_child;
  for (std::size_t c = 0; c < children; ++c) {
    const std::size_t below = std::min(per_child, total - c * per_child) - 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (std::size_t g = 0; g < below; ++g)
        if (::fork() == 0) {
          ::prctl(PR_SET_PDEATHSIG, SIGKILL);
          for (;;) ::pause();
        }
      for (;;) ::pause();
    }
    if (pid > 0) g_children.push_back(pid);
  }
  for (int i = 0; i < 1000; ++i) {
    if (read_own_process_table().size() >= total + 1) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::cerr << "the tree did not grow to " << total << " processes\n";
  std::exit(1);
}

const std::string kPs = "ps -e -o pid=,ppid=,rss=,times=,comm=,args=";

void BM_ReadTable(benchmark::State& state) {
  ProcessSource source;
  source.self = std::uint32_t(::getpid());
  source.page_size = std::uint64_t(::sysconf(_SC_PAGESIZE));
  source.ticks_per_second = ::sysconf(_SC_CLK_TCK);
  ProcessReading last;
  for (auto _ : state) {
    ProcessReading now = read_process_reading(source, last.rows, last.at);
    benchmark::DoNotOptimize(now.rows.data());
    last = std::move(now);
  }
  state.counters["processes"] = double(last.rows.size());
}

void BM_Ps(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    const std::string out = qc::test::command_output(kPs);
    lines = std::size_t(std::count(out.begin(), out.end(), '\n'));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["lines"] = double(lines);
}

// Ours and ps alternating, and the UI thread's apply of each reading.
void BM_RefreshBesidePs(benchmark::State& state) {
  ProcessSource source;
  source.self = std::uint32_t(::getpid());
  source.page_size = std::uint64_t(::sysconf(_SC_PAGESIZE));
  source.ticks_per_second = ::sysconf(_SC_CLK_TCK);
  DiagnosticsServices services;
  services.source = source;
  services.after = [](int, std::function<void()>) {};
  DiagnosticsPage page(services);
  ProcessReading last;
  double ours = 0, ps = 0, apply = 0, worst_apply = 0;
  QElapsedTimer clock;
  for (auto _ : state) {
    clock.start();
    ProcessReading reading = read_process_reading(source, page.rows(), last.at);
    ours += double(clock.nsecsElapsed());
    last.at = reading.at;
    clock.start();
    page.apply(std::move(reading));
    const double one = double(clock.nsecsElapsed());
    apply += one;
    worst_apply = std::max(worst_apply, one);
    clock.start();
    benchmark::DoNotOptimize(qc::test::command_output(kPs));
    ps += double(clock.nsecsElapsed());
  }
  const double n = double(state.iterations());
  state.counters["ours_ms"] = ours / 1e6 / n;
  state.counters["ps_ms"] = ps / 1e6 / n;
  state.counters["ps_over_ours"] = ours > 0 ? ps / ours : 0;
  state.counters["ui_apply_ms"] = apply / 1e6 / n;
  state.counters["ui_apply_worst_ms"] = worst_apply / 1e6;
  state.counters["rows"] = double(page.process_list().rows().size());
}

BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Ps)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RefreshBesidePs)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.starts_with("--processes="))
      g_processes = std::stoul(a.substr(12));
    else
      args.push_back(argv[i]);
  }
  grow_tree(g_processes);
  QCoreApplication app(argc, argv);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (pid_t pid : g_children) ::kill(pid, SIGKILL);
  return 0;
}
