// Reading agent output and thread files beside Python's json.loads on the same bytes, in the
// same run: `python_mb_s` is Python's rate (best of three passes), `ratio` ours over Python's.
// Both rates are by processor time, so that other work on the machine does not tilt them.
//   BM_StreamLines: 100 MB of Claude stream-json lines, one line at a time, into agent events:
//     many small text deltas, tool calls, and tool results of a few kB and some of several MB.
//   BM_ThreadFile: a thread file of 20,000 items written by the records writer, into a record,
//     read in place as the store's text allows (goal: ratio >= 2).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "agents/core/agent_event.h"
#include "json/json.h"
#include "records/saved_thread.h"

namespace {

using namespace qc;

double cpu_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string repeat_to(std::string_view unit, std::size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

// A tool's output as Claude reports it: source lines with tabs, quotes and non-ASCII text.
std::string tool_output(std::size_t bytes) {
  return repeat_to("src/parser.rs:42:\tlet \"token\" = next(); // üñï — ok {x: [1, 2]}\n", bytes);
}

std::string delta_line(std::size_t i) {
  static const std::string_view words[] = {"The ",  "parser ", "reads ",    "\"tokens\" ", "one ", "at a time",
                                           ".\n\n", "Then ",   "`next()` ", "returns ",    "é—ü ", "the rest. "};
  std::string text;
  for (std::size_t k = 0; k < 3; ++k) text += words[(i + k * 5) % std::size(words)];
  json::Value line = {
      {"type", "stream_event"},
      {"event",
       {{"type", "content_block_delta"}, {"index", i % 3}, {"delta", {{"type", "text_delta"}, {"text", text}}}}},
      {"session_id", "4f1c2a9e-7b3d-4c55-9a10-3e8b2d6f0c71"},
      {"parent_tool_use_id", nullptr},
      {"uuid", "b7e2c4d1-0f3a-4e8b-9c6d-" + std::to_string(100000000000 + i)}};
  return json::write_compact(line);
}

std::string tool_use_line(std::size_t i) {
  json::Value line = {
      {"type", "assistant"},
      {"message",
       {{"id", "msg_01" + std::to_string(i)},
        {"type", "message"},
        {"role", "assistant"},
        {"model", "claude-sonnet-4-5-20250929"},
        {"content",
         json::Value::array(
             {{{"type", "tool_use"},
               {"id", "toolu_01" + std::to_string(i)},
               {"name", "Bash"},
               {"input",
                {{"command", "cargo test -- --nocapture"}, {"description", "Run the tests"}, {"timeout", 120000}}}}})},
        {"stop_reason", nullptr},
        {"stop_sequence", nullptr},
        {"usage",
         {{"input_tokens", 4},
          {"cache_creation_input_tokens", 1234},
          {"cache_read_input_tokens", 56789},
          {"output_tokens", 1},
          {"service_tier", "standard"}}}}},
      {"parent_tool_use_id", nullptr},
      {"session_id", "4f1c2a9e-7b3d-4c55-9a10-3e8b2d6f0c71"}};
  return json::write_compact(line);
}

std::string tool_result_line(std::size_t i, const std::string& output) {
  json::Value line = {
      {"type", "user"},
      {"message",
       {{"role", "user"},
        {"content", json::Value::array({{{"tool_use_id", "toolu_01" + std::to_string(i)},
                                         {"type", "tool_result"},
                                         {"content", output},
                                         {"is_error", false}}})}}},
      {"parent_tool_use_id", nullptr},
      {"session_id", "4f1c2a9e-7b3d-4c55-9a10-3e8b2d6f0c71"},
      {"tool_use_result", {{"stdout", output}, {"stderr", ""}, {"interrupted", false}, {"isImage", false}}}};
  return json::write_compact(line);
}

// About 100 MB: rounds of 400 text deltas, a tool call and its result (8 kB, or 2.5 MB in
// every eighth round, which Claude repeats in `tool_use_result`).
const std::string& stream_text() {
  static const std::string text = [] {
    const std::string small = tool_output(8 << 10);
    const std::string large = tool_output(2500 << 10);
    std::string s;
    std::size_t n = 0;
    for (std::size_t round = 0; s.size() < 100'000'000; ++round) {
      for (int k = 0; k < 400; ++k) (s += delta_line(n++)) += '\n';
      (s += tool_use_line(round)) += '\n';
      (s += tool_result_line(round, round % 8 == 7 ? large : small)) += '\n';
    }
    return s;
  }();
  return text;
}

// The thread of 20,000 items: a quarter tool calls, one in fifty of them with a 1 MB result.
const std::string& thread_text() {
  static const std::string text = [] {
    SavedThread t;
    t.id = "bench";
    t.instance = "claude";
    t.title = "A long thread";
    t.project = t.cwd = "/home/u/project";
    const std::string big = tool_output(1 << 20);
    const std::string small = tool_output(2048);
    for (std::size_t i = 0; i < 20000; ++i) {
      switch (i % 4) {
        case 0: t.items.push_back({SavedItem::User{"Please look at item " + std::to_string(i), {"a.png"}, i}}); break;
        case 1: t.items.push_back({SavedItem::Assistant{tool_output(600)}}); break;
        case 2: {
          SavedItem::Tool tool;
          tool.id = "toolu_" + std::to_string(i);
          tool.name = "Bash";
          tool.input = json::Value::object({{"command", "cargo test -- --nocapture"}, {"timeout", 120000}});
          tool.result = (i / 4) % 50 == 0 ? big : small;
          tool.state = "done";
          t.items.push_back({std::move(tool)});
          break;
        }
        default: t.items.push_back({SavedItem::TurnEnd{1234, 0.0123, 1700000000000 + i}}); break;
      }
    }
    // With room past the end, as the store reads a thread file.
    std::string bytes = *t.serialize().bytes;
    bytes.reserve(bytes.size() + json::read_padding);
    return bytes;
  }();
  return text;
}

// Python's rate on `text` written to a file; 0 when python3 could not run.
double python_rate(const std::string& mode, const std::string& text) {
  char path[] = "/tmp/qc-json-bench-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return 0;
  ::close(fd);
  std::ofstream(path, std::ios::binary) << text;
  const std::string command = "python3 " + std::string(QC_BENCH_DIR) + "/python_reader.py " + mode + " " + path;
  double rate = 0;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &rate) != 1) rate = 0;
    ::pclose(out);
  }
  ::unlink(path);
  return rate;
}

void report(benchmark::State& state, std::size_t bytes, double python_mb_s, double seconds) {
  const double ours = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / seconds / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["mb"] = static_cast<double>(bytes) / 1e6;
  state.counters["ours_mb_s"] = ours;
  state.counters["python_mb_s"] = python_mb_s;
  state.counters["ratio"] = python_mb_s > 0 ? ours / python_mb_s : 0;
}

void BM_StreamLines(benchmark::State& state) {
  const std::string& text = stream_text();
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  const double python = python_rate("lines", text);
  double seconds = 0;
  for (auto _ : state) {
    const double start = cpu_seconds();
    for (auto line : lines) {
      auto event = agents::agent_stdout_event(line);
      benchmark::DoNotOptimize(event);
    }
    seconds += cpu_seconds() - start;
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  report(state, text.size(), python, seconds);
}

void BM_ThreadFile(benchmark::State& state) {
  const std::string& text = thread_text();
  const double python = python_rate("whole", text);
  double seconds = 0;
  for (auto _ : state) {
    const double start = cpu_seconds();
    auto read = SavedThread::parse_padded(text);
    seconds += cpu_seconds() - start;
    if (!read) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read);
  }
  report(state, text.size(), python, seconds);
  state.counters["goal"] = 2;
  state.SetLabel("ratio over Python's json.loads, goal >= 2");
}

BENCHMARK(BM_StreamLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThreadFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
