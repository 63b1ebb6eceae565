// Lines per second carried from a child's standard output to the UI thread's batches.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include <sys/stat.h>

#include <cstdio>

#include "agents/launch/agent_launch.h"
#include "process/batch_channel.h"
#include "process/child_process.h"

namespace {

using namespace qc;

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench_agent_output";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

const char* kMillionJsonLines =
    "yes '{\"type\":\"stream_event\",\"event\":{\"type\":\"content_block_delta\",\"index\":0}}' | head -n 1000000";
const char* kFiftyMegabyteLine = "head -c 50000000 /dev/zero | tr '\\000' x; echo";

// Raw lines: the process layer and the batch channel alone.
void run_lines(benchmark::State& state, const char* script) {
  app();
  std::int64_t lines = 0, bytes = 0, batches = 0;
  for (auto _ : state) {
    bool exited = false;
    std::int64_t got = 0;
    process::BatchReceiver<std::string> receiver([&](std::vector<std::string>&& batch) {
      ++batches;
      for (auto& l : batch) {
        if (l == "\x01exit")
          exited = true;
        else {
          ++got;
          bytes += static_cast<std::int64_t>(l.size());
        }
      }
    });
    auto sender = receiver.sender();
    process::Command c;
    c.program = "/bin/sh";
    c.args = {"-c", script};
    c.env.set("PATH", "/usr/bin:/bin");
    process::OutputHandlers h;
    h.on_stdout = [sender](std::string&& l) { return sender->send(std::move(l)); };
    h.on_exit = [sender](const process::ExitStatus&) { sender->send("\x01exit"); };
    auto child = process::ChildProcess::spawn(c, {}, std::move(h));
    while (!exited) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lines += got;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["batches"] = benchmark::Counter(static_cast<double>(batches), benchmark::Counter::kAvgIterations);
}

// Agent events: launch_agent with JSON parsing on the reader thread.
void run_agent(benchmark::State& state, const char* script) {
  app();
  std::int64_t events = 0, batches = 0;
  for (auto _ : state) {
    bool exited = false;
    std::int64_t got = 0;
    agents::AgentEventReceiver receiver([&](std::vector<agents::AgentEvent>&& batch) {
      ++batches;
      for (auto& e : batch) {
        if (e.kind == agents::AgentEvent::Kind::Exited)
          exited = true;
        else
          ++got;
      }
    });
    std::string path = "/tmp/qc-bench-agent.sh";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "#!/bin/sh\n%s\n", script);
    std::fclose(f);
    ::chmod(path.c_str(), 0755);
    agents::LaunchRequest launch;
    launch.instance.kind = Provider::Jcode;
    launch.instance.id = "bench";
    launch.instance.binary = path;
    launch.cwd = "/tmp";
    agents::LaunchServices services;
    auto agent = agents::launch_agent(launch, receiver.sender(), services);
    while (!exited) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    events += got;
  }
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
  state.counters["batches"] = benchmark::Counter(static_cast<double>(batches), benchmark::Counter::kAvgIterations);
}

void BM_LinesMillionShortJson(benchmark::State& s) { run_lines(s, kMillionJsonLines); }
void BM_LinesFiftyMegabyteLine(benchmark::State& s) { run_lines(s, kFiftyMegabyteLine); }
void BM_AgentEventsMillionShortJson(benchmark::State& s) { run_agent(s, kMillionJsonLines); }
void BM_AgentEventsFiftyMegabyteLine(benchmark::State& s) { run_agent(s, kFiftyMegabyteLine); }

BENCHMARK(BM_LinesMillionShortJson)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LinesFiftyMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_AgentEventsMillionShortJson)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_AgentEventsFiftyMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
