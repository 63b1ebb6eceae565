// Claude's stream applied to a session beside Python's json.loads on the same lines, in one run.
//   BM_StreamIntoSession: about 100 MB of lines replicated from the recorded real Claude output
//     (tests/session/fixtures/claude.jsonl): many small text deltas and some multi-MB tool results.
//     A reader thread parses each line as the agent's stdout reader does (with Claude's reader of
//     its hot lines) and hands the events
//     through the pump's batch channel to the session on this thread. `ours_mb_s` is by
//     processor time of both threads (Python's rate is by processor time too), `wall_mb_s` by the
//     clock, `reader_mb_s` and `ui_mb_s` by each thread's own time; `ratio` is our best pass over
//     Python's best; `peak_mb` is how far the peak resident size rose above what the input takes.
//   BM_BatchAtThousandDeltasPerSecond: one long reply streamed 16 deltas per 16 ms frame, as the
//     pump sees 1,000 deltas a second; the time the UI thread spends applying one batch.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "agents/core/agent_event.h"
#include "agents/core/message_sink.h"
#include "agents/launch/agent_backends.h"
#include "agents/launch/agent_launch.h"
#include "json/json.h"
#include "session/session.h"

namespace {

using namespace qc;

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench_session";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

double cpu_seconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A figure of /proc/self/status ("VmHWM", "VmRSS") in bytes.
double status_bytes(std::string_view key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':')
      return std::strtod(line.c_str() + key.size() + 1, nullptr) * 1024;
  return 0;
}

// Starts the peak resident size afresh from the current size, so that the peak of what follows
// is not hidden by the making of the input.
void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The recorded lines that one streamed reply and one tool call are made of.
struct Recorded {
  json::Value status, message_start, text_start, block_stop, message_delta, message_stop, reply;
  json::Value tool_start, tool_input, tool_call, tool_result, result;
  std::vector<json::Value> deltas;
  std::string long_text;  // the longest streamed answer
};

const Recorded& recorded() {
  static const Recorded r = [] {
    Recorded r;
    std::ifstream in(std::string(QC_FIXTURES_DIR) + "/claude.jsonl");
    if (!in) std::fprintf(stderr, "no recording in %s\n", QC_FIXTURES_DIR);
    auto first = [](json::Value& slot, const json::Value& v) {
      if (slot.is_null()) slot = v;
    };
    std::string line;
    while (std::getline(in, line)) {
      auto read = json::read(line);
      if (!read || !read.value->contains("json")) continue;
      const json::Value& v = (*read.value)["json"];
      const std::string type = v.value("type", std::string());
      if (type == "system" && v.value("subtype", std::string()) == "status") first(r.status, v);
      if (type == "result") first(r.result, v);
      if (type == "assistant" || type == "user") {
        const auto& content = v["message"]["content"];
        if (!content.is_array() || content.empty()) continue;
        const std::string kind = content[0].value("type", std::string());
        if (type == "assistant" && kind == "text") {
          first(r.reply, v);
          const auto text = content[0].value("text", std::string());
          if (text.size() > r.long_text.size()) r.long_text = text;
        }
        if (type == "assistant" && kind == "tool_use" && content[0].value("name", std::string()) == "Bash")
          first(r.tool_call, v);
        if (type == "user" && kind == "tool_result" && content[0].value("is_error", true) == false)
          first(r.tool_result, v);
      }
      if (type != "stream_event") continue;
      const json::Value& e = v["event"];
      const std::string event = e.value("type", std::string());
      if (event == "message_start") first(r.message_start, v);
      if (event == "content_block_stop") first(r.block_stop, v);
      if (event == "message_delta") first(r.message_delta, v);
      if (event == "message_stop") first(r.message_stop, v);
      if (event == "content_block_start") {
        const std::string block = e["content_block"].value("type", std::string());
        if (block == "text") first(r.text_start, v);
        if (block == "tool_use" && e["content_block"].value("name", std::string()) == "Bash") first(r.tool_start, v);
      }
      if (event == "content_block_delta") {
        const std::string delta = e["delta"].value("type", std::string());
        if (delta == "text_delta") r.deltas.push_back(v);
        if (delta == "input_json_delta") first(r.tool_input, v);
      }
    }
    return r;
  }();
  return r;
}

std::string repeat_to(std::string_view unit, std::size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

void add(std::string& out, const json::Value& v) { (out += json::write_compact(v)) += '\n'; }

// Rounds of one reply in 400 deltas and one Bash call, each with fresh tool ids; the tool's result
// is 8 kB, or 2.5 MB in every eighth round, in `content` and again in `tool_use_result`, as
// Claude reports it. Stops at `bytes`.
std::string stream_text(std::size_t bytes) {
  const Recorded& r = recorded();
  const std::string small = repeat_to(r.long_text, 8 << 10);
  const std::string large = repeat_to(r.long_text, 2500 << 10);
  std::string s;
  s.reserve(bytes + (6 << 20));
  std::size_t n = 0;
  for (std::size_t round = 0; s.size() < bytes; ++round) {
    add(s, r.status);
    add(s, r.message_start);
    add(s, r.text_start);
    std::string text;
    for (int k = 0; k < 400; ++k, ++n) {
      const json::Value& delta = r.deltas[n % r.deltas.size()];
      text += delta["event"]["delta"].value("text", std::string());
      add(s, delta);
    }
    json::Value reply = r.reply;
    reply["message"]["content"][0]["text"] = text;
    add(s, reply);
    add(s, r.block_stop);
    add(s, r.message_delta);
    add(s, r.message_stop);

    const std::string id = "toolu_bench_" + std::to_string(round);
    add(s, r.message_start);
    json::Value start = r.tool_start;
    start["event"]["content_block"]["id"] = id;
    add(s, start);
    add(s, r.tool_input);
    json::Value call = r.tool_call;
    call["message"]["content"][0]["id"] = id;
    add(s, call);
    add(s, r.block_stop);
    add(s, r.message_delta);
    add(s, r.message_stop);
    json::Value result = r.tool_result;
    const std::string& output = round % 8 == 7 ? large : small;
    result["message"]["content"][0]["tool_use_id"] = id;
    result["message"]["content"][0]["content"] = output;
    if (result.contains("tool_use_result") && result["tool_use_result"].is_object())
      result["tool_use_result"]["stdout"] = output;
    add(s, result);
    add(s, r.result);
  }
  return s;
}

std::vector<std::string_view> split_lines(const std::string& text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

struct DiscardInput : MessageSink {
  bool send(std::string) override { return true; }
};

std::unique_ptr<Session> make_session() {
  SessionServices services;
  services.streaming = [] { return Streaming::Paragraphs; };
  services.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
  services.launch.environment = process::Environment();
  services.launch.environment.set("PATH", "/nonexistent");
  ThreadSetup setup;
  setup.instance = "bench";
  setup.project = "/w/app";
  setup.provider = Provider::Claude;
  auto s = std::make_unique<Session>("t-bench", setup, 1000, services);
  s->attach_agent(std::make_unique<DiscardInput>());
  s->status = SessionStatus::Starting;
  return s;
}

// What the timeline holds of the tools' results: the large ones must have landed on their items.
double result_bytes(const Session& s) {
  double n = 0;
  for (const auto& i : s.items)
    if (const auto* tool = i.as<item::Tool>(); tool && tool->result) n += static_cast<double>(tool->result->size());
  return n;
}

std::size_t error_notices(const Session& s) {
  std::size_t n = 0;
  for (const auto& i : s.items)
    if (const auto* notice = i.as<item::Notice>(); notice && notice->error) ++n;
  return n;
}

// Python's rate over the lines of `path`; 0 when python3 could not run.
double python_rate(const std::string& path) {
  const std::string command = "python3 " + std::string(QC_PYTHON_READER) + " lines " + path;
  double rate = 0;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &rate) != 1) rate = 0;
    ::pclose(out);
  }
  return rate;
}

void BM_StreamIntoSession(benchmark::State& state) {
  app();
  if (recorded().deltas.empty() || recorded().tool_result.is_null()) {
    state.SkipWithError("the Claude recording is missing or lacks deltas and tool results");
    return;
  }
  const std::string text = stream_text(100'000'000);
  const auto lines = split_lines(text);

  char dir[] = "/tmp/qc-session-bench-XXXXXX";
  if (!::mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(dir) + "/claude.jsonl";
  std::ofstream(path, std::ios::binary) << text;
  const double python = python_rate(path);
  std::filesystem::remove_all(dir);

  reset_peak_resident();
  const double resident_before = status_bytes("VmRSS");
  double cpu = 0, wall = 0, best = 0, reading = 0;
  std::size_t items = 0, errors = 0, batches = 0;
  double results = 0;
  for (auto _ : state) {
    auto session = make_session();
    std::size_t applied = 0;
    agents::AgentEventReceiver pump([&](std::vector<agents::AgentEvent>&& batch) {
      applied += batch.size();
      ++batches;
      session->apply_events(std::move(batch));
    });
    std::size_t expected = 0;
    for (auto line : lines)
      if (!line.empty()) ++expected;

    const double cpu_start = cpu_seconds();
    const auto wall_start = std::chrono::steady_clock::now();
    // The reader's lines have room after them (the line splitter's slack); these lie in one text.
    const char* text_end = text.data() + text.capacity();
    const agents::LineReader hot_lines = agents::backend(Provider::Claude).line_reader();
    std::thread reader([sender = pump.sender(), &lines, &reading, text_end, hot_lines] {
      for (auto line : lines)
        if (auto event =
                agents::agent_stdout_event(line, std::size_t(text_end - (line.data() + line.size())), hot_lines))
          sender->send(std::move(*event));
      reading += cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    });
    while (applied < expected) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    reader.join();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const double seconds = cpu_seconds() - cpu_start;
    cpu += seconds;
    best = best == 0 ? seconds : std::min(best, seconds);
    items = session->items.size();
    errors = error_notices(*session);
    results = result_bytes(*session);
  }
  const double iterations = static_cast<double>(state.iterations());
  const double mb = static_cast<double>(text.size()) / 1e6;
  const double ours = mb * iterations / cpu;
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
  state.counters["mb"] = mb;
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["ours_mb_s"] = ours;
  state.counters["ours_best_mb_s"] = mb / best;
  state.counters["wall_mb_s"] = mb * iterations / wall;
  // Each side alone: the reader thread's parsing, the UI thread's applying (the rest).
  state.counters["reader_mb_s"] = mb * iterations / reading;
  state.counters["ui_mb_s"] = mb * iterations / (cpu - reading);
  state.counters["python_mb_s"] = python;
  // Python's figure is its best of three passes; so is ours here.
  state.counters["ratio"] = python > 0 ? mb / best / python : 0;
  state.counters["peak_mb"] = (status_bytes("VmHWM") - resident_before) / 1e6;
  state.counters["batches"] = static_cast<double>(batches) / iterations;
  state.counters["items"] = static_cast<double>(items);
  state.counters["result_mb"] = results / 1e6;
  state.counters["error_notices"] = static_cast<double>(errors);
}

void BM_BatchAtThousandDeltasPerSecond(benchmark::State& state) {
  app();
  const Recorded& r = recorded();
  if (r.deltas.empty()) {
    state.SkipWithError("the Claude recording lacks text deltas");
    return;
  }
  constexpr std::size_t kDeltas = 10'000, kPerBatch = 16;
  // Parsed beforehand: the reader thread does that, not the UI thread.
  std::vector<agents::AgentEvent> deltas;
  deltas.reserve(kDeltas);
  for (std::size_t i = 0; i < kDeltas; ++i)
    deltas.push_back(agents::AgentEvent::json_value(r.deltas[i % r.deltas.size()]));

  double total = 0, worst = 0, reply = 0;
  std::size_t count = 0;
  for (auto _ : state) {
    auto session = make_session();
    std::vector<agents::AgentEvent> opening;
    opening.push_back(agents::AgentEvent::json_value(r.status));
    opening.push_back(agents::AgentEvent::json_value(r.message_start));
    opening.push_back(agents::AgentEvent::json_value(r.text_start));
    session->apply_events(std::move(opening));
    for (std::size_t at = 0; at < deltas.size(); at += kPerBatch) {
      std::vector<agents::AgentEvent> batch(
          deltas.begin() + static_cast<std::ptrdiff_t>(at),
          deltas.begin() + static_cast<std::ptrdiff_t>(std::min(at + kPerBatch, deltas.size())));
      const auto start = std::chrono::steady_clock::now();
      session->apply_events(std::move(batch));
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      total += t;
      worst = std::max(worst, t);
      ++count;
    }
    for (const auto& i : session->items)
      if (const auto* a = i.as<item::Assistant>()) reply = std::max(reply, static_cast<double>(a->text.size()));
  }
  state.counters["deltas_per_batch"] = kPerBatch;
  state.counters["reply_kb"] = reply / 1e3;
  state.counters["batch_mean_us"] = total / static_cast<double>(count) * 1e6;
  state.counters["batch_max_us"] = worst * 1e6;
  state.counters["frame_share_pct"] = total / static_cast<double>(count) / 0.016 * 100;
}

BENCHMARK(BM_StreamIntoSession)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BatchAtThousandDeltasPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
