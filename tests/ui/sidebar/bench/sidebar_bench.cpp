// bench_sidebar: the sidebar over 1,000 threads: what one thread's change costs (a rebuild of the
// rows and the single row it redraws), the same while 20 threads stream (each batch changes one
// thread; also with 400 items in every thread), and a search over all titles and messages. The
// goal is well inside one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "sidebar_world.h"

namespace {

using namespace qc;
using namespace qc::sidebar;
using qc::sidebar::bench::World;

World& world() {
  static World w;
  return w;
}

void BM_OneThreadChanges(benchmark::State& state) {
  World& w = world();
  std::size_t i = 0;
  for (auto _ : state) {
    Session* s = w.threads[((i++ * 37) % w.threads.size()) | 1];  // an inbox thread, not a hidden settled one
    s->title += "!";
    w.model->rows().reset_counts();
    w.model->rebuild();
    const auto& c = w.model->rows().counts();
    state.counters["rows_touched"] = double(c.changed + c.inserted + c.removed + c.moved + c.reset);
  }
}
BENCHMARK(BM_OneThreadChanges)->Unit(benchmark::kMicrosecond);

// Twenty streaming threads: each batch appends text and bumps the update time, so its row moves
// to the top of its section and changes.
void BM_TwentyStreaming(benchmark::State& state) {
  World& w = world();
  std::size_t i = 0;
  for (auto _ : state) {
    Session* s = w.threads[(i++ % 20) * 50 + 1];
    s->status = SessionStatus::Working;
    s->updated = ++w.wall;
    w.model->rows().reset_counts();
    w.model->rebuild();
    const auto& c = w.model->rows().counts();
    state.counters["rows_touched"] = double(c.changed + c.inserted + c.removed + c.moved + c.reset);
  }
}
BENCHMARK(BM_TwentyStreaming)->Unit(benchmark::kMicrosecond);

// The same with every thread 400 items long: a batch is one thread's update (its `changed`), and
// the threads that did not change are not read again.
void BM_TwentyStreamingLongThreads(benchmark::State& state) {
  World& w = world();
  for (Session* s : w.threads)
    for (int i = 0; i < 199; ++i) {
      s->items.push_back(TimelineItem{item::User{"and then the lexer " + std::to_string(i), {}, 0}});
      s->items.push_back(TimelineItem{item::Assistant{"Read it: the lexer is fine.", 0, {}}});
    }
  w.model->rebuild();
  std::size_t i = 0;
  for (auto _ : state) {
    Session* s = w.threads[(i++ % 20) * 50 + 1];
    s->status = SessionStatus::Working;
    s->updated = ++w.wall;
    if (auto* a = s->items.back().as<item::Assistant>()) a->text += " more";
    s->touch(s->items.size() - 1);
    s->notify();
    w.model->rebuild();
  }
  for (Session* s : w.threads) s->items.resize(2);
  w.model->rebuild();
}
BENCHMARK(BM_TwentyStreamingLongThreads)->Unit(benchmark::kMicrosecond);

// The grouped list: one thread's change in a group of 100 of which six are listed.
void BM_OneThreadChangesGrouped(benchmark::State& state) {
  World& w = world();
  w.grouped = true;
  w.model->rebuild();
  std::vector<Session*> listed;  // the second row of each group
  for (const auto& g : w.model->groups().legacy_groups()) listed.push_back(g.listed.at(1).thread);
  std::size_t i = 0;
  for (auto _ : state) {
    Session* s = listed[i++ % listed.size()];
    s->title += "!";
    w.model->rows().reset_counts();
    w.model->rebuild();
    const auto& c = w.model->rows().counts();
    state.counters["rows_touched"] = double(c.changed + c.inserted + c.removed + c.moved + c.reset);
  }
  w.grouped = false;
  w.model->rebuild();
}
BENCHMARK(BM_OneThreadChangesGrouped)->Unit(benchmark::kMicrosecond);

// A subagent's progress under its thread: the thread's row and the subagent's row redraw.
void BM_SubagentProgresses(benchmark::State& state) {
  World& w = world();
  Session* s = w.threads[3];
  item::Tool call;
  call.id = "c";
  call.name = "Task";
  call.subagent = SubagentProgress{};
  call.subagent->started = w.wall;
  s->items.push_back(TimelineItem{std::move(call)});
  w.model->rebuild();
  for (auto _ : state) {
    auto* t = s->items.back().as<item::Tool>();
    ++t->subagent_tool_count;
    w.model->rows().reset_counts();
    w.model->rebuild();
    const auto& c = w.model->rows().counts();
    state.counters["rows_touched"] = double(c.changed + c.inserted + c.removed + c.moved + c.reset);
  }
  s->items.pop_back();
  w.model->rebuild();
}
BENCHMARK(BM_SubagentProgresses)->Unit(benchmark::kMicrosecond);

void BM_SearchAllThreads(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    w.model->header().set_search_text("parser 9");
    benchmark::DoNotOptimize(w.model->rows().rows().size());
    w.model->header().set_search_text("");
  }
}
BENCHMARK(BM_SearchAllThreads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
