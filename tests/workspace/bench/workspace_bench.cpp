// Start-up of a workspace with many saved threads, and the housekeeping tick over idle ones.
//
// BM_StartUp/<threads>: from the start of the read until the workspace is ready (the files parsed
//   in parallel, the sessions built), best of the iterations; `peak_ratio` is the growth of the
//   resident set's peak over the transcripts' size (goal under 1.5), `held_ratio` what stays
//   resident once the workspace is ready; `python_ms` reads and parses
//   the same files with Python's json.loads in the same run, `time_ratio` is ours over that;
//   `cpu_ms` is the CPU time of the whole process over the start-up (every thread of it), best of
//   the iterations, `python_cpu_ms` Python's, and `cpu_ratio` ours over Python's (goal under 0.5).
// BM_QuitManyThreads: quit with 100,000 threads of which 10 changed (goal under 1 s), beside
//   Python writing the same 10 files in the same run; `ratio` is ours over that.
// BM_IdleTick: the UI-thread time of one tick with 200 idle threads (goal under 1 ms) and the
//   files it wrote (goal 0).
// BM_OpenALongThread/<MiB>: opening a thread of that size that start-up left in its file: the
//   longest the UI thread went without turning its event loop from the click until every item
//   is in (`stall_ms`), beside reading it on the UI thread as before (`sync_ms`) and Python's
//   json.loads of the same file (`python_ms`), all in the same run; `stall_ratio` is the stall
//   over the former read.
// BM_SaveALongReply/<MiB>: a thread whose reply of that size grows by 64 KiB between saves: the
//   UI-thread time of a save tick, the time until the file is on disk, and the memory the saves
//   took beyond what was resident (`save_peak_ratio`, over the reply's size); beside the former
//   way (a copy of the record, its bytes whole, then the write: `whole_ms`) and Python writing the
//   same file in the same run (`ratio` is ours over Python's).
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "jobs/jobs.h"
#include "json/json.h"
#include "records/saved_thread.h"
#include "store/atomic_file.h"
#include "support/bench_thread.h"
#include "support/file_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"
#include "workspace/workspace_housekeeping.h"
#include "workspace/workspace_saving.h"

using namespace qc;

namespace {

std::size_t status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stoull(line.substr(std::string(key).size()));
  return 0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }


struct Folder {
  test::TempDir root;
  test::ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").c_str()};
  test::ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  std::filesystem::path threads = root.path() / "data/quorline-code/threads";
  std::size_t bytes = 0;

  Folder(std::size_t count, std::size_t items) {
    std::filesystem::create_directories(threads);
    std::filesystem::create_directories(root.path() / "p");
    for (std::size_t i = 0; i < count; ++i) {
      auto text = test::bench_thread(i, (root.path() / "p").string(), items).serialize();
      bytes += text.bytes->size();
      test::write_text(threads / ("bench-" + std::to_string(i) + ".json"), *text.bytes);
    }
  }
};

WorkspaceServices bench_services(jobs::Jobs& jobs) {
  WorkspaceServices s = WorkspaceServices::defaults(jobs);
  s.tick_interval_ms = 0;
  s.continue_after_restart = [] { return false; };
  s.auto_settle_inactive_for = [](const std::string&) { return settings_store::AutoSettleInactive{false, 1}; };
  s.worktree_cleanup_for = [](const std::string&) { return settings_store::WorktreeCleanup{std::nullopt, false, false}; };
  s.session_services = [&jobs] {
    SessionServices ss = SessionServices::defaults();
    ss.jobs = &jobs;
    ss.launch.environment = process::Environment();
    ss.launch.environment.set("PATH", "/nonexistent");
    return ss;
  };
  return s;
}

struct PythonStartUp {
  double ms = 0, peak_ratio = 0, cpu_ms = 0;
};

PythonStartUp python_reference(const std::filesystem::path& folder) {
  const std::string command = "python3 " + std::string(QC_PYTHON_STARTUP) + " " + folder.string();
  PythonStartUp p;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf %lf %lf", &p.ms, &p.peak_ratio, &p.cpu_ms) != 3) p = {};
    ::pclose(out);
  }
  return p;
}

double process_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_StartUp(benchmark::State& state) {
  const std::size_t count = std::size_t(state.range(0));
  Folder folder(count, std::size_t(state.range(1)));
  const PythonStartUp python = python_reference(folder.threads);
  jobs::Jobs jobs;
  double best_ms = 1e300, best_cpu_ms = 1e300, peak_mb = 0, held_mb = 0;
  for (auto _ : state) {
    const std::size_t before = status_kib("VmRSS:");
    reset_peak();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = process_cpu_ms();
    auto w = std::make_unique<Workspace>(std::nullopt, bench_services(jobs));
    w->start();
    while (!w->is_ready()) jobs.wait_idle();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    best_cpu_ms = std::min(best_cpu_ms, process_cpu_ms() - cpu_start);
    best_ms = std::min(best_ms, ms);
    // Signed: a start-up that frees more than it keeps leaves less resident than before.
    peak_mb = std::max(peak_mb, (double(status_kib("VmHWM:")) - double(before)) / 1024.0);
    held_mb = std::max(held_mb, (double(status_kib("VmRSS:")) - double(before)) / 1024.0);
    state.PauseTiming();
    jobs.wait_idle();
    w.reset();
    state.ResumeTiming();
  }
  const double mb = double(folder.bytes) / (1024.0 * 1024.0);
  state.counters["transcripts_mb"] = mb;
  state.counters["ready_ms"] = best_ms;
  state.counters["peak_mb"] = peak_mb;
  state.counters["peak_ratio"] = peak_mb / mb;
  state.counters["held_ratio"] = held_mb / mb;  // what stays resident once ready
  state.counters["item_bytes"] = double(sizeof(TimelineItem));  // fixed cost of each item in memory
  state.counters["peak_goal"] = 1.5;
  state.counters["python_ms"] = python.ms;
  state.counters["python_peak_ratio"] = python.peak_ratio;
  state.counters["time_ratio"] = python.ms > 0 ? best_ms / python.ms : 0;
  state.counters["cpu_ms"] = best_cpu_ms;
  state.counters["python_cpu_ms"] = python.cpu_ms;
  state.counters["cpu_ratio"] = python.cpu_ms > 0 ? best_cpu_ms / python.cpu_ms : 0;
  std::printf("%zu threads: start-up CPU %.0f ms, Python's json.loads %.0f ms, ratio %.2f (goal 0.5); peak %.2fx the "
              "files (goal under 1.5)\n",
              count, best_cpu_ms, python.cpu_ms, python.cpu_ms > 0 ? best_cpu_ms / python.cpu_ms : 0, peak_mb / mb);
  std::fflush(stdout);
}

void BM_IdleTick(benchmark::State& state) {
  Folder folder(200, 40);
  jobs::Jobs jobs;
  auto w = std::make_unique<Workspace>(std::nullopt, bench_services(jobs));
  w->start();
  while (!w->is_ready()) jobs.wait_idle();
  w->saving().save_changed();
  jobs.wait_idle();
  const std::size_t written = w->saving().writer().files_written();
  double total_ms = 0, worst_ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w->housekeeping().tick();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total_ms += ms;
    worst_ms = std::max(worst_ms, ms);
  }
  jobs.wait_idle();
  state.counters["tick_ms"] = total_ms / double(state.iterations());
  state.counters["worst_ms"] = worst_ms;
  state.counters["goal_ms"] = 1.0;
  state.counters["files_written"] = double(w->saving().writer().files_written() - written);
}

double python_save_reference(const std::vector<std::filesystem::path>& files) {
  std::string command = "python3 " + std::string(QC_PYTHON_SAVE);
  for (const auto& f : files) command += " " + f.string();
  double ms = 0;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &ms) != 1) ms = 0;
    ::pclose(out);
  }
  return ms;
}

// Ten of 200 threads stream a reply (20 deltas each between ticks); each tick's save converts
// and writes only those ten, the conversion from a snapshot and the write off the UI thread.
void BM_SaveWhileStreaming(benchmark::State& state) {
  Folder folder(200, 40);
  jobs::Jobs jobs;
  auto w = std::make_unique<Workspace>(std::nullopt, bench_services(jobs));
  w->start();
  while (!w->is_ready()) jobs.wait_idle();
  w->saving().save_changed();
  jobs.wait_idle();
  const std::vector<Session*> all = w->threads();
  const std::vector<Session*> streaming(all.begin(), all.begin() + 10);
  std::vector<std::filesystem::path> files;
  for (Session* s : streaming) {
    files.push_back(folder.threads / (s->id + ".json"));
    std::vector<agents::AgentEvent> start;
    start.push_back(agents::AgentEvent::json_value(json::read(
        R"({"type":"stream_event","event":{"type":"message_start","message":{"id":"m1"}}})").value.value()));
    start.push_back(agents::AgentEvent::json_value(json::read(
        R"({"type":"stream_event","event":{"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}}})")
                                                       .value.value()));
    s->apply_events(std::move(start));
  }
  const auto delta = json::read(
                         R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"more words of the reply "}}})")
                         .value.value();
  const std::size_t written_before = w->saving().writer().files_written();
  double ui_ms = 0, worst_ui_ms = 0, tick_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (Session* s : streaming) {
      std::vector<agents::AgentEvent> batch;
      for (int i = 0; i < 20; ++i) batch.push_back(agents::AgentEvent::json_value(json::Value(delta)));
      s->apply_events(std::move(batch));
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    w->saving().save_changed();
    const auto handed = std::chrono::steady_clock::now();
    jobs.wait_idle();
    const auto done = std::chrono::steady_clock::now();
    const double ui = std::chrono::duration<double, std::milli>(handed - start).count();
    ui_ms += ui;
    worst_ui_ms = std::max(worst_ui_ms, ui);
    tick_ms += std::chrono::duration<double, std::milli>(done - start).count();
  }
  const double n = double(state.iterations());
  const double python_ms = python_save_reference(files);
  state.counters["ui_ms"] = ui_ms / n;  // UI-thread time of one save tick
  state.counters["worst_ui_ms"] = worst_ui_ms;
  state.counters["save_ms"] = tick_ms / n;  // until the ten files are on disk
  state.counters["files_per_tick"] = double(w->saving().writer().files_written() - written_before) / n;
  state.counters["python_ms"] = python_ms;
  state.counters["save_ratio"] = python_ms > 0 ? (tick_ms / n) / python_ms : 0;
}

void BM_QuitManyThreads(benchmark::State& state) {
  const std::size_t count = std::size_t(state.range(0));
  Folder folder(count, 2);
  jobs::Jobs jobs;
  double quit_ms = 0, python_ms = 0;
  std::size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Workspace>(std::nullopt, bench_services(jobs));
    w->start();
    while (!w->is_ready()) jobs.wait_idle();
    w->saving().save_changed();
    jobs.wait_idle();
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < 10; ++i) {
      const std::string id = "bench-" + std::to_string(i * (count / 10));
      w->find_thread(id)->rename("changed before quit");
      files.push_back(folder.threads / (id + ".json"));
    }
    const std::size_t before = w->saving().writer().files_written();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    w->quit();
    quit_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    written = w->saving().writer().files_written() - before;
    python_ms = python_save_reference(files);
    jobs.wait_idle();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["threads"] = double(count);
  state.counters["quit_ms"] = quit_ms;
  state.counters["goal_ms"] = 1000.0;
  state.counters["files_written"] = double(written);
  state.counters["python_ms"] = python_ms;
  state.counters["ratio"] = python_ms > 0 ? quit_ms / python_ms : 0;
}

void BM_SaveALongReply(benchmark::State& state) {
  const std::size_t megabytes = std::size_t(state.range(0));
  Folder folder(1, 2);
  jobs::Jobs jobs;
  auto w = std::make_unique<Workspace>(std::nullopt, bench_services(jobs));
  w->start();
  while (!w->is_ready()) jobs.wait_idle();
  Session* s = w->find_thread("bench-0");
  const std::string paragraph = "A paragraph of a reply that goes on and on, with **bold** and `code` in it.\n\n";
  std::string delta;
  while (delta.size() < (64 << 10)) delta += paragraph;
  item::Assistant reply;
  while (reply.text.size() < (megabytes << 20)) reply.text.append(delta);
  reply.shown = reply.text.size();
  s->items.push_back({std::move(reply)});
  w->saving().mark_dirty(s);
  w->saving().save_changed();
  jobs.wait_idle();
  const std::filesystem::path file = folder.threads / "bench-0.json";
  const std::size_t resident = status_kib("VmRSS:");
  reset_peak();
  double ui_ms = 0, save_ms = 0;
  for (auto _ : state) {
    s->items.back().as<item::Assistant>()->text.append(delta);
    w->saving().mark_dirty(s);
    const auto start = std::chrono::steady_clock::now();
    w->saving().save_changed();
    const auto handed = std::chrono::steady_clock::now();
    jobs.wait_idle();
    const auto done = std::chrono::steady_clock::now();
    ui_ms += std::chrono::duration<double, std::milli>(handed - start).count();
    save_ms += std::chrono::duration<double, std::milli>(done - start).count();
  }
  const double peak_mib = double(status_kib("VmHWM:") - std::min(resident, status_kib("VmHWM:"))) / 1024;
  // The former way, for comparison: the record copied, its bytes made whole, then written.
  const auto whole_start = std::chrono::steady_clock::now();
  {
    const SavedThread record = s->to_record();
    std::string bytes;
    (void)record.serialize(bytes);
    (void)write_atomically(folder.threads / "bench-whole.json", bytes);
  }
  const double whole_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - whole_start).count();
  const double python_ms = python_save_reference({file});
  const double n = double(state.iterations());
  state.counters["reply_mib"] = double(megabytes);
  state.counters["ui_ms"] = ui_ms / n;
  state.counters["save_ms"] = save_ms / n;
  state.counters["save_peak_ratio"] = peak_mib / double(megabytes);
  state.counters["whole_ms"] = whole_ms;
  state.counters["python_ms"] = python_ms;
  state.counters["ratio"] = python_ms > 0 ? (save_ms / n) / python_ms : 0;
}

}  // namespace

void BM_OpenALongThread(benchmark::State& state) {
  const std::size_t mib = std::size_t(state.range(0));
  test::TempDir root;
  test::ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").c_str()};
  test::ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  const auto threads = root.path() / "data/quorline-code/threads";
  const auto alone = root.path() / "python";
  std::filesystem::create_directories(threads);
  std::filesystem::create_directories(alone);
  std::filesystem::create_directories(root.path() / "p");
  // About 720 bytes an item in this shape.
  const auto long_text = test::bench_thread(0, (root.path() / "p").string(), mib * 1456).serialize();
  test::write_text(threads / "bench-0.json", *long_text.bytes);
  test::write_text(alone / "bench-0.json", *long_text.bytes);
  test::write_text(threads / "bench-1.json", *test::bench_thread(1, (root.path() / "p").string(), 8).serialize().bytes);
  const PythonStartUp python = python_reference(alone);
  jobs::Jobs jobs;
  auto ready = [&] {
    auto w = std::make_unique<Workspace>(std::nullopt, bench_services(jobs));
    w->start();
    while (!w->is_ready()) jobs.wait_idle();
    return w;
  };
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  double sync_ms = 1e300, stall_ms = 1e300, loaded_ms = 1e300;
  for (auto _ : state) {
    {
      // As before: the items read on the UI thread when the thread is opened.
      auto w = ready();
      Session* s = w->find_thread("bench-0");
      const auto start = Clock::now();
      s->ensure_items();
      sync_ms = std::min(sync_ms, ms(Clock::now() - start));
      jobs.wait_idle();
    }
    {
      auto w = ready();
      Session* s = w->find_thread("bench-0");
      Clock::time_point last = Clock::now();
      Clock::duration longest{};
      QTimer turn;
      turn.setInterval(0);
      QObject::connect(&turn, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
      });
      turn.start();
      const auto start = Clock::now();
      last = start;
      w->focus_thread(*w->project_of(s), s);
      while (!s->items_loaded()) QCoreApplication::processEvents();
      QCoreApplication::processEvents();  // the turn after the items came in
      loaded_ms = std::min(loaded_ms, ms(Clock::now() - start));
      stall_ms = std::min(stall_ms, ms(longest));
      jobs.wait_idle();
    }
  }
  state.counters["file_mb"] = double(long_text.bytes->size()) / (1024.0 * 1024.0);
  state.counters["sync_ms"] = sync_ms;
  state.counters["stall_ms"] = stall_ms;
  state.counters["loaded_ms"] = loaded_ms;
  state.counters["python_ms"] = python.ms;
  state.counters["stall_ratio"] = stall_ms / sync_ms;
  state.counters["loaded_vs_python"] = python.ms > 0 ? loaded_ms / python.ms : 0;
  std::printf("opening a %.0f MB thread: UI thread held %.1f ms (was %.1f ms read in place, ratio %.3f); every item in "
              "after %.0f ms, Python's json.loads %.0f ms (ratio %.2f)\n",
              double(long_text.bytes->size()) / (1024.0 * 1024.0), stall_ms, sync_ms, stall_ms / sync_ms, loaded_ms,
              python.ms, python.ms > 0 ? loaded_ms / python.ms : 0);
  std::fflush(stdout);
}

BENCHMARK(BM_SaveALongReply)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_StartUp)->Args({200, 200})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StartUp)->Args({1000, 1400})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_QuitManyThreads)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SaveWhileStreaming)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_OpenALongThread)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
