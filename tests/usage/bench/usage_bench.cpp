// One usage collection over 1 GB of Claude Rido logs in 5,000 files and 250 MB of Pi logs,
// beside tests/usage/sum_usage.py on the same folders with the same time cut, substring test,
// fields and duplicate rule, in the same run. The logs are replicated from what the real
// programs wrote against the stub model server at the start of the run (each copy of a
// conversation with message, request and session ids of its own, spread over 100 days, a tenth
// of the files changed before the cut), and removed at the end.
//   wall_ratio: Python's wall time over ours (goal >= 5); cpu_ratio: the same by processor time.
//   peak_mb: the process's peak resident memory during the collection (the high-water mark reset
//   before it), before_mb: its resident memory when the collection starts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "../real/agent_turns.h"
#include "jobs/jobs.h"
#include "json/json.h"
#include "support/test_peers.h"
#include "usage/collect.h"
#include "usage/session_files.h"
#include "usage/usage_range.h"

namespace {

using namespace qc;
using agents::test::StubModelServer;
using agents::test::TempTree;

constexpr std::size_t kClaudeBytes = std::size_t(1) << 30;
constexpr std::size_t kClaudeFiles = 5000;
constexpr std::size_t kPiBytes = std::size_t(250) << 20;
constexpr std::size_t kPiFiles = 2500;

// QC_USAGE_BENCH_SCALE (default 1) scales the logs, files and bytes alike, to show that the
// collection's memory does not follow their size.
double scale() {
  const char* s = std::getenv("QC_USAGE_BENCH_SCALE");
  return s && *s ? std::max(0.001, std::atof(s)) : 1.0;
}
std::size_t scaled(std::size_t n) { return std::max<std::size_t>(1, std::size_t(double(n) * scale())); }

double cpu_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> out;
  usage::for_each_line(path, [&](std::string_view line) { out.emplace_back(line); });
  return out;
}

void replace_all(std::string& s, std::string_view from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

std::string date_text(std::int64_t day) { return clock::format_local({day, 0, 0}, "%Y-%m-%dT"); }

// The session files the real program wrote below `root`.
std::vector<std::string> template_lines(const std::string& root) {
  std::vector<std::string> lines;
  for (const auto& f : usage::list_session_files(root, {0, 0}))
    for (auto& l : read_lines(f)) lines.push_back(std::move(l));
  return lines;
}

struct Logs {
  TempTree tree;
  std::string claude_dir, pi_dir;
  std::int64_t since = 0;
  std::string failure;
  std::size_t bytes = 0;
};

// Writes `files` files of about `total / files` bytes each below `folder`, cycling through the
// template's lines; each cycle is a new copy with ids of its own and a day of its own.
void replicate(const std::vector<std::string>& lines, const std::string& folder, std::size_t files, std::size_t total,
               const std::string& date_prefix, const std::vector<std::string>& ids, std::int64_t today, Logs& logs) {
  std::size_t done = 0;
  for (std::size_t f = 0; f < files; ++f) {
    // What is left spread over the files left, so that the long lines of a template do not
    // carry the sum past the goal.
    const std::size_t per_file = (total - std::min(total, done)) / (files - f);
    const std::string dir = folder + "/project-" + std::to_string(f % 40);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + std::to_string(100000 + f) + "-session.jsonl";
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0, copy = 0;
    while (written < per_file) {
      const std::int64_t day = today - std::int64_t((f * 7 + copy * 13) % 100);
      const std::string tag = std::to_string(f) + "x" + std::to_string(copy);
      for (std::string line : lines) {
        for (const auto& id : ids) replace_all(line, id, id + "-" + tag);
        replace_all(line, date_prefix, date_text(day));
        out << line << '\n';
        written += line.size() + 1;
        if (written >= per_file) break;
      }
      ++copy;
    }
    out.close();
    done += written;
    logs.bytes += written;
    if (f % 10 == 9) {  // a tenth changed before the cut: never opened
      const std::int64_t old = (today - 120) * 86400;
      const struct utimbuf times{old, old};
      ::utime(path.c_str(), &times);
    }
  }
}

// The ids a template's copies must not share: the stub's message and request ids and the
// session ids of the lines.
std::vector<std::string> ids_of(const std::vector<std::string>& lines) {
  std::vector<std::string> ids{"msg_stub_", "req_stub_"};
  for (const auto& line : lines) {
    auto parsed = json::read(line, {.duplicates = json::Duplicates::last_wins});
    if (!parsed || !parsed.value->is_object()) continue;
    for (const char* key : {"sessionId", "id", "uuid", "parentUuid", "parentId"})
      if (auto it = parsed.value->find(key); it != parsed.value->end() && it->is_string() && it->get<std::string>().size() >= 8)
        ids.push_back(it->get<std::string>());
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

Logs& logs() {
  static Logs* made = [] {
    auto* l = new Logs;
    StubModelServer stub(l->tree.path("requests.jsonl"), usage::test::write_usage_script(l->tree));
    const auto claude = qc::test::claude_peer();
    const auto pi = qc::test::pi_peer();
    if (claude.program.empty() || pi.program.empty()) {
      l->failure = "the Claude Rido and Pi peers are needed: run scripts/install-test-peers.sh";
      return l;
    }
    ProviderInstance c, p;
    if (auto e = usage::test::claude_turns(l->tree, stub, usage::test::stub_launch_services(l->tree), claude.program, c))
      l->failure = "Claude Rido: " + *e;
    if (auto e = usage::test::pi_turns(l->tree, stub, usage::test::stub_launch_services(l->tree), pi.program, p))
      l->failure = "Pi: " + *e;
    if (!l->failure.empty()) return l;
    const auto claude_lines = template_lines(c.home + "/projects");
    const auto pi_lines = template_lines(p.home + "/sessions");
    const clock::LocalDateTime now = usage::local_now();
    const std::string recorded = date_text(now.day);
    l->claude_dir = l->tree.dir("bench-claude");
    l->pi_dir = l->tree.dir("bench-pi");
    replicate(claude_lines, l->claude_dir + "/projects", scaled(kClaudeFiles), scaled(kClaudeBytes), recorded,
              ids_of(claude_lines), now.day, *l);
    replicate(pi_lines, l->pi_dir + "/sessions", scaled(kPiFiles), scaled(kPiBytes), recorded, ids_of(pi_lines), now.day,
              *l);
    l->since = usage::usage_range_start(usage::UsageRange::Last90Days, usage::utc_now()).seconds;
    return l;
  }();
  return *made;
}

std::string python_totals(const Logs& l) {
  const std::string command = "python3 " + std::string(QC_USAGE_SUM) + " --since " + std::to_string(l.since) +
                              " --claude 'Claude Rido=" + l.claude_dir + "' --pi 'Pi=" + l.pi_dir + "'";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

double children_cpu_seconds() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// "VmHWM" (the peak) or "VmRSS" (now) of this process, in MB.
double memory_mb(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
  return 0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Our totals in the reference's form, to show both read the same.
json::Value our_totals(const usage::UsageReport& report) {
  json::Value out = json::Value::object();
  for (const auto& b : report.rows) {
    auto& t = out[b.source];
    if (!t.is_object()) t = json::Value::object();
    for (const auto& [name, value] : {std::pair{"input", b.tokens.input}, {"output", b.tokens.output},
                                      {"cache_write", b.tokens.cache_write}, {"cache_read", b.tokens.cache_read}})
      t[name] = t.value(name, std::uint64_t(0)) + value;
  }
  return out;
}

void BM_CollectUsage(benchmark::State& state) {
  Logs& l = logs();
  if (!l.failure.empty()) {
    state.SkipWithError(l.failure.c_str());
    return;
  }
  const usage::UsageSources sources{{{"Claude Rido", l.claude_dir}}, {{"Pi", l.pi_dir}}, {}};
  jobs::Jobs jobs;
  double ours_wall = 1e300, ours_cpu = 1e300, python_wall = 1e300, python_cpu = 1e300, peak = 0, before = 0;
  std::string python;
  json::Value ours;
  for (auto _ : state) {
    // Alternating, best of each, so that both meet the same page cache and load.
    double w = wall_seconds(), c = children_cpu_seconds();
    python = python_totals(l);
    python_wall = std::min(python_wall, wall_seconds() - w);
    python_cpu = std::min(python_cpu, children_cpu_seconds() - c);
    reset_peak();
    before = std::max(before, memory_mb("VmRSS"));
    w = wall_seconds();
    c = cpu_seconds();
    const usage::UsageReport report = usage::collect_usage(sources, {l.since, 0}, jobs);
    ours_wall = std::min(ours_wall, wall_seconds() - w);
    ours_cpu = std::min(ours_cpu, cpu_seconds() - c);
    peak = std::max(peak, memory_mb("VmHWM"));
    ours = our_totals(report);
  }
  bool agree = true;
  if (auto p = json::read(python); p && p.value->is_object()) {
    for (const char* source : {"Claude Rido", "Pi"})
      for (const char* field : {"input", "output", "cache_write", "cache_read"})
        agree = agree && ours.contains(source) && (*p.value)[source][field] == ours[source][field];
  } else {
    agree = false;
  }
  if (!agree) std::cerr << "ours:   " << ours.dump() << "\npython: " << python << "\n";
  state.counters["gb"] = double(l.bytes) / 1e9;
  state.counters["ours_s"] = ours_wall;
  state.counters["python_s"] = python_wall;
  state.counters["wall_ratio"] = python_wall / ours_wall;
  state.counters["cpu_ratio"] = python_cpu / ours_cpu;
  state.counters["peak_mb"] = peak;
  state.counters["before_mb"] = before;
  state.counters["agree"] = agree ? 1 : 0;
  state.SetLabel("wall_ratio: Python's time over ours, goal >= 5");
}

BENCHMARK(BM_CollectUsage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  agents::test::app();  // the agents' output comes through the event loop
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
