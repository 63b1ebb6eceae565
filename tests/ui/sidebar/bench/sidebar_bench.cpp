// bench_sidebar: the sidebar over 1,000 threads: what one thread's change costs (a rebuild of the
// rows and the single row it redraws), the same while 20 threads stream (each batch changes one
// thread), and a search over all titles and messages. The goal is well inside one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "jobs/jobs.h"
#include "session/session.h"
#include "support/temp_dir.h"
#include "ui/sidebar/sidebar_model.h"

namespace {

using namespace qc;
using namespace qc::sidebar;

struct World {
  qc::test::TempDir root;
  jobs::Jobs jobs;
  std::uint64_t wall = 1'700'000'000'000ull;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<SidebarModel> model;
  std::vector<Session*> threads;

  World() {
    WorkspaceServices s;
    s.jobs = &jobs;
    s.session_services = [this] {
      SessionServices ss;
      ss.jobs = &jobs;
      ss.launch.environment = process::Environment();
      ss.launch.environment.set("PATH", "/nonexistent");
      return ss;
    };
    s.draft_setup = [](const std::string& project) {
      ThreadSetup setup;
      setup.instance = "claude";
      setup.project = project;
      return setup;
    };
    s.now = [] { return std::chrono::steady_clock::now(); };
    s.wall_ms = [this] { return wall; };
    s.tick_interval_ms = 0;
    ws = std::make_unique<Workspace>(std::nullopt, s);
    for (int p = 0; p < 10; ++p) {
      const auto dir = root.path() / ("project-" + std::to_string(p));
      std::filesystem::create_directories(dir);
      const auto index = ws->ensure_project(dir.string());
      for (int t = 0; t < 100; ++t) {
        Session* session = ws->new_thread(index);
        session->items.clear();
        session->title = "Thread " + std::to_string(p) + "-" + std::to_string(t);
        session->items.push_back(TimelineItem{item::User{"please look at the parser " + std::to_string(t), {}, 0}});
        session->items.push_back(TimelineItem{item::Assistant{"Done: the parser reads it now.", 0, {}}});
        session->status = SessionStatus::Idle;
        session->updated = wall - std::uint64_t(p * 100 + t) * 1000;
        session->settled = t % 4 == 0;
        threads.push_back(session);
      }
    }
    SidebarServices ss;
    ss.now = [] { return std::chrono::steady_clock::now(); };
    ss.wall_ms = [this] { return wall; };
    ss.sidebar_order = [] { return settings_store::SidebarOrder{ProjectOrder::Added, ThreadOrder::LastMessage, 6}; };
    ss.machine_name = "bench";
    ss.tick_interval_ms = 0;
    model = std::make_unique<SidebarModel>(*ws, ss);
    ws->settled_expanded = true;
    model->rebuild();
  }
  ~World() {
    model.reset();
    ws.reset();
    jobs.wait_idle();
  }
};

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

void BM_SearchAllThreads(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    w.model->set_search_text("parser 9");
    benchmark::DoNotOptimize(w.model->rows().rows().size());
    w.model->set_search_text("");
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
