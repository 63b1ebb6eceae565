// The host's publish pass with 1,000 threads and one client: the bytes sent and the UI-thread CPU
// time of one pass (best of the passes, and the median) for
//   nothing_changed:   no change since the last pass (goal: no bytes, under 5 µs);
//   one_streaming:     one followed thread's reply grows (goal: about one item plus its summary
//                      and detail, under 0.2 ms);
//   one_summary:       one unfollowed thread's title changes, so the state goes again; beside
//                      Python's json.dumps of the same state in the same run (`ratio`, goal under
//                      0.25);
//   long_streaming:    the same as one_streaming in a thread of 20,000 items (`ratio` over
//                      one_streaming's time, goal within 1.5).
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "jobs/jobs.h"
#include "remote/host/host_devices.h"
#include "remote/host/host_records.h"
#include "session/thread_detail.h"
#include "remote/host/host_link.h"
#include "remote/host/host_state.h"
#include "remote/host/remote_host.h"
#include "support/bench_thread.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

using namespace qc;

namespace {

double thread_cpu_us() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

class CountingLink final : public remote::HostLink {
 public:
  std::size_t bytes = 0;
  std::string last_state;
  bool running() const override { return true; }
  void send(std::uint64_t, const remote::ServerMessage& m) override {
    std::string text;
    if (m.serialize(text) == json::Error{}) bytes += text.size();
  }
  void send_text(std::uint64_t, std::string text) override { bytes += text.size(); }
  void broadcast_text(const std::string& text) override {
    bytes += text.size();
    last_state = text;
  }
  std::shared_ptr<remote::ShellClient> peer(std::uint64_t) override { return nullptr; }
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

struct Host {
  test::TempDir root;
  test::ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").c_str()};
  test::ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").c_str()};
  jobs::Jobs jobs;
  CountingLink link;
  std::shared_ptr<remote::DeviceStandIn> devices = std::make_shared<remote::DeviceStandIn>();
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<remote::RemoteHost> host;
  std::vector<Session*> threads;
  Session* big = nullptr;

  Host() {
    const auto project = root.path() / "p";
    std::filesystem::create_directories(project);
    ws = std::make_unique<Workspace>(project.string(), bench_services(jobs));
    ws->start();
    while (!ws->is_ready()) jobs.wait_idle();
    for (Session* s : ws->threads()) ws->discard_thread(s);
    const std::size_t p = ws->ensure_project(project.string());
    for (std::size_t i = 0; i < 1000; ++i) {
      auto s = Session::restore(test::bench_thread(i, project.string(), 8), SessionServices{});
      s->status = SessionStatus::Idle;
      threads.push_back(ws->add_thread(p, std::move(s)));
    }
    auto long_one = test::bench_thread(1000, project.string(), 20000);
    auto s = Session::restore(long_one, SessionServices{});
    s->status = SessionStatus::Idle;
    big = ws->add_thread(p, std::move(s));
    jobs.wait_idle();
    host = std::make_unique<remote::RemoteHost>(*ws, jobs, link, devices, remote::RemoteHostServices{});
    host->server_started();
    host->client_connected(1);
    host->publish();  // the first state
  }
  ~Host() {
    host.reset();
    jobs.wait_idle();
  }

  // The last reply streaming in: its text grows by a few words each pass.
  static void stream_last(Session& s) {
    for (std::size_t i = s.items.size(); i-- > 0;)
      if (auto* reply = s.items[i].as<item::Assistant>()) {
        reply->text.append(" more words");
        s.touch(i);
        s.notify();
        return;
      }
  }
  void follow(Session* s) {
    host->handle(1, remote::ClientMessage{remote::ClientSubscribe{s->id}});
    host->publish();
  }
};

Host& host() {
  static Host h;
  return h;
}

struct Pass {
  double us = 0;
  std::size_t bytes = 0;
};

template <class Change>
void measure(benchmark::State& state, Change change, std::vector<double>* keep = nullptr) {
  Host& h = host();
  std::vector<double> us;
  std::size_t bytes = 0, passes = 0;
  for (auto _ : state) {
    change(h);
    const std::size_t before = h.link.bytes;
    const double start = thread_cpu_us();
    h.host->publish();
    us.push_back(thread_cpu_us() - start);
    bytes += h.link.bytes - before;
    ++passes;
  }
  std::sort(us.begin(), us.end());
  state.counters["cpu_us_best"] = us.empty() ? 0 : us.front();
  state.counters["cpu_us_median"] = us.empty() ? 0 : us[us.size() / 2];
  state.counters["bytes_per_pass"] = passes ? double(bytes) / double(passes) : 0;
  if (keep) *keep = us;
}

std::vector<double> streaming_us;

void BM_NothingChanged(benchmark::State& state) {
  measure(state, [](Host&) {});
}

void BM_OneStreaming(benchmark::State& state) {
  Host& h = host();
  h.follow(h.threads[10]);
  measure(state, [](Host& h) { Host::stream_last(*h.threads[10]); }, &streaming_us);
  h.host->handle(1, remote::ClientMessage{remote::ClientUnsubscribe{h.threads[10]->id}});
}

double python_dumps_us(const std::string& state_text) {
  const auto file = host().root.path() / "state.json";
  std::ofstream(file) << state_text;
  const std::string command =
      "/usr/bin/python3 -c \"import json,sys,time\n"
      "o=json.load(open(sys.argv[1]))\n"
      "best=1e9\n"
      "for _ in range(30):\n"
      "  t=time.process_time_ns(); json.dumps(o,separators=(',',':'),ensure_ascii=False); "
      "best=min(best,time.process_time_ns()-t)\n"
      "print(best/1000)\" " +
      file.string();
  double us = 0;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &us) != 1) us = 0;
    ::pclose(out);
  }
  return us;
}

void BM_OneSummary(benchmark::State& state) {
  int n = 0;
  std::vector<double> us;
  measure(
      state, [&n](Host& h) { h.threads[500]->title = "Renamed " + std::to_string(++n), h.threads[500]->notify(); },
      &us);
  const double python = python_dumps_us(host().link.last_state);
  state.counters["state_bytes"] = double(host().link.last_state.size());
  state.counters["python_dumps_us"] = python;
  state.counters["ratio"] = python > 0 && !us.empty() ? us.front() / python : 0;
}

void BM_LongStreaming(benchmark::State& state) {
  Host& h = host();
  h.follow(h.big);
  std::vector<double> us;
  measure(state, [](Host& h) { Host::stream_last(*h.big); }, &us);
  const double base = streaming_us.empty() ? 0 : streaming_us.front();
  {
    const double t0 = thread_cpu_us();
    std::string d;
    (void)thread_detail(*h.big).serialize(d);
    state.counters["detail_us"] = thread_cpu_us() - t0;
    state.counters["detail_bytes"] = double(d.size());
    const double t1 = thread_cpu_us();
    auto sum = remote::thread_summary(*h.big, "p", 0, false);
    std::string st;
    (void)sum.serialize(st);
    state.counters["summary_us"] = thread_cpu_us() - t1;
  }
  state.counters["ratio"] = base > 0 && !us.empty() ? us.front() / base : 0;
}

}  // namespace

BENCHMARK(BM_NothingChanged)->Iterations(2000);
BENCHMARK(BM_OneStreaming)->Iterations(500);
BENCHMARK(BM_OneSummary)->Iterations(100);
BENCHMARK(BM_LongStreaming)->Iterations(500);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
