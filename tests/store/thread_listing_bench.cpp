// Listing the thread folder at start-up: 500 thread files of about 200 KB each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "jobs/jobs.h"
#include "json/json.h"
#include "store/thread_files.h"
#include "support/temp_dir.h"

namespace {

struct Item {
  std::string type;
  std::string text;
  std::uint64_t created = 0;
};

struct Thread {
  std::string id;
  std::string title;
  double total_cost = 0;
  std::vector<Item> items;
};

qc::json::Error read_value(const qc::json::Value& v, Item& out) {
  qc::json::ObjectReader r(v, "struct Item", {"type", "text", "created"});
  r.required("type", out.type).required("text", out.text).required("created", out.created);
  return r.finish();
}

qc::json::Error parse_thread(std::string_view text, Thread& out) {
  auto parsed = qc::json::read(text, {.positions = true});
  if (!parsed) return parsed.error.text();
  qc::json::PositionScope here(parsed);
  qc::json::ObjectReader r(*parsed.value, "struct SavedThread", {"id", "title", "total_cost", "items"});
  r.required("id", out.id).required("title", out.title).required("total_cost", out.total_cost);
  r.field("items", qc::json::ObjectReader::Presence::required, [&](const qc::json::Value& items) -> qc::json::Error {
    if (!items.is_array()) return qc::json::invalid_type(items, qc::json::expect::sequence);
    out.items.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
      if (auto e = read_value(items[i], out.items[i])) return e;
    return std::nullopt;
  });
  return r.finish();
}

// A thread of about `bytes` bytes: turns of prose, tool output with escapes and nested input.
std::string make_thread(int index, std::size_t bytes) {
  qc::json::Value items = qc::json::Value::array();
  std::size_t size = 0;
  for (int i = 0; size < bytes; ++i) {
    std::string text = "Turn " + std::to_string(i) + ": ";
    while (text.size() < 600) text += "the quick brown fox \"jumps\" over\tthe lazy dog é → ";
    items.push_back({{"type", i % 3 == 0 ? "user" : "assistant"}, {"text", text}, {"created", 1700000000000ull + i}});
    size += text.size() + 60;
  }
  qc::json::Value thread = {{"id", "thread-" + std::to_string(index)},
                            {"title", "Benchmark thread"},
                            {"total_cost", 1.25},
                            {"items", std::move(items)}};
  return qc::json::write_compact(thread);
}

class Fixture {
 public:
  Fixture() {
    ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    auto threads = dir_.path() / "quorline-code" / "threads";
    std::filesystem::create_directories(threads);
    for (int i = 0; i < 500; ++i) {
      std::string text = make_thread(i, 200 * 1024);
      bytes_ += text.size();
      std::ofstream(threads / ("thread-" + std::to_string(i) + ".json"), std::ios::binary) << text;
    }
  }
  std::size_t bytes() const { return bytes_; }

  qc::jobs::Jobs& jobs() { return jobs_; }

 private:
  qc::jobs::Jobs jobs_;
  qc::test::TempDir dir_;
  std::size_t bytes_ = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_ListThreads500x200KB(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    auto records = qc::list_thread_records<Thread>(
        parse_thread, [](const Thread& t) { return t.id; },
        [&](std::size_t n, const std::function<void(std::size_t)>& body) { f.jobs().parallel_for(n, body); });
    if (records.size() != 500) state.SkipWithError("not every thread was read");
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes()));
}
BENCHMARK(BM_ListThreads500x200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadOneThread200KB(benchmark::State& state) {
  const std::string text = make_thread(0, 200 * 1024);
  for (auto _ : state) {
    auto parsed = qc::json::read(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadOneThread200KB)->Unit(benchmark::kMicrosecond);

void BM_ReadOneThread200KBWithPositions(benchmark::State& state) {
  const std::string text = make_thread(0, 200 * 1024);
  for (auto _ : state) {
    auto parsed = qc::json::read(text, {.positions = true});
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadOneThread200KBWithPositions)->Unit(benchmark::kMicrosecond);

void BM_WriteCompactThread200KB(benchmark::State& state) {
  const auto value = *qc::json::read(make_thread(0, 200 * 1024)).value;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = qc::json::write_compact(value);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteCompactThread200KB)->Unit(benchmark::kMicrosecond);

}  // namespace
