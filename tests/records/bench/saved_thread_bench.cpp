// Writing and reading one large thread: 20,000 items, a quarter of them tool calls whose
// results run up to 1 MB (one in fifty is a full megabyte, the others 2 KB). Peak memory is the
// process's maximum resident size (getrusage), reset before each phase so that the figure is
// that phase's peak: `input_mb` is what was resident before it started.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <fstream>

#include "records/saved_thread.h"

namespace {

// Gives freed memory back and restarts the peak count at what is resident now.
double reset_peak() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double peak_mb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string output_text(std::size_t bytes) {
  static const std::string line = "src/parser.rs:42:  let \"token\" = next();\tüñï — ok\n";
  std::string s;
  s.reserve(bytes + line.size());
  while (s.size() < bytes) s += line;
  s.resize(bytes);
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();  // whole characters
  if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
  return s;
}

qc::SavedThread big_thread() {
  return [] {
    qc::SavedThread t;
    t.id = "bench";
    t.instance = "claude";
    t.title = "A long thread";
    t.project = t.cwd = "/home/u/project";
    const std::string big = output_text(1 << 20);
    const std::string small = output_text(2048);
    for (std::size_t i = 0; i < 20000; ++i) {
      switch (i % 4) {
        case 0:
          t.items.push_back(
              {qc::SavedItem::User{"Please look at item " + std::to_string(i), {"a.png"}, 1700000000000 + i}});
          break;
        case 1: t.items.push_back({qc::SavedItem::Assistant{output_text(600)}}); break;
        case 2: {
          qc::SavedItem::Tool tool;
          tool.id = "toolu_" + std::to_string(i);
          tool.name = "Bash";
          tool.input = qc::json::Value::object({{"command", "cargo test -- --nocapture"}, {"timeout", 120000}});
          tool.result = (i / 4) % 50 == 0 ? big : small;
          tool.state = "done";
          t.items.push_back({std::move(tool)});
          break;
        }
        default: t.items.push_back({qc::SavedItem::TurnEnd{1234, 0.0123, 1700000000000 + i}}); break;
      }
    }
    return t;
  }();
}

void BM_WriteThread(benchmark::State& state) {
  const auto thread = big_thread();
  std::size_t size = 0;
  state.counters["input_mb"] = reset_peak();
  for (auto _ : state) {
    auto bytes = thread.serialize();
    size = bytes.bytes->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["peak_rss_mb"] = peak_mb();
}

void BM_ReadThread(benchmark::State& state) {
  const std::string text = *big_thread().serialize().bytes;
  state.counters["input_mb"] = reset_peak();
  for (auto _ : state) {
    auto read = qc::SavedThread::parse(text);
    if (!read) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["peak_rss_mb"] = peak_mb();
}

BENCHMARK(BM_WriteThread)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadThread)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
