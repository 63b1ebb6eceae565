// Requests per second of the MCP server for `ping` over one kept-alive connection and over 32
// parallel ones, and the round trip of a tool call through the channel to the UI thread and
// back beside a ping on the same connection: their difference is what the channel adds.
// Then a hundred agents at once: the official SDK's clients, each with a thread's token, 200 tool
// calls each, against our server with its shipped limits and against the SDK's own server in the
// same run, alternated; prints the calls per second of both and `ratio` ours over theirs (goal
// >= 1).
//
// The benchmarks run on a thread of their own while the main thread runs the Qt event loop
// that delivers the tool calls, as the UI thread does in the program.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "json/json.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_test_support.h"
#include "mcp/sdk_load.h"
#include "support/test_peers.h"

namespace {

using qc::mcp::test::post;
using qc::mcp::test::RawClient;

qc::mcp::McpServer* g_server = nullptr;
qc::mcp::ToolCallChannel* g_channel = nullptr;
const qc::mcp::ToolRegistry g_tools;  // the transport's cost: no tool is offered
std::string g_bearer;

const std::string& ping_request() {
  static const std::string r = post(R"({"jsonrpc":"2.0","id":1,"method":"ping"})", g_bearer);
  return r;
}

void run_pings(benchmark::State& state, RawClient& conn) {
  for (auto _ : state) {
    if (!conn.send(ping_request())) state.SkipWithError("send failed");
    auto r = conn.read_response();
    if (!r || r->status() != "200 OK") state.SkipWithError("no answer");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PingKeptAlive(benchmark::State& state) {
  RawClient conn(g_server->port());
  run_pings(state, conn);
}
BENCHMARK(BM_PingKeptAlive)->UseRealTime();

// 32 threads, each with its own connection.
void BM_Ping32Connections(benchmark::State& state) {
  thread_local std::unique_ptr<RawClient> conn;
  if (!conn) conn = std::make_unique<RawClient>(g_server->port());
  run_pings(state, *conn);
}
BENCHMARK(BM_Ping32Connections)->Threads(32)->UseRealTime();

void BM_ToolCallRoundTrip(benchmark::State& state) {
  RawClient conn(g_server->port());
  const std::string call = post(
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"task_status","arguments":{"taskId":"t"}}})",
      g_bearer);
  for (auto _ : state) {
    if (!conn.send(call)) state.SkipWithError("send failed");
    auto r = conn.read_response();
    if (!r || r->status() != "200 OK") state.SkipWithError("no answer");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToolCallRoundTrip)->UseRealTime();

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_HundredSdkAgents(benchmark::State& state) {
  constexpr int kAgents = 100, kCalls = 200, kRounds = 3;
  const qc::test::Peer sdk = qc::test::mcp_sdk_peer();
  if (sdk.program.empty()) {
    state.SkipWithError("the MCP SDK is not installed");
    return;
  }
  auto server = qc::mcp::McpServer::start(g_channel->sender(), g_tools);  // the program's limits
  if (!server) {
    state.SkipWithError("no server");
    return;
  }
  std::vector<std::string> tokens;
  for (int i = 0; i < kAgents; ++i) tokens.push_back(server->endpoint_for_thread("agent-" + std::to_string(i))->token);
  qc::mcp::test::ReferenceServer reference(sdk.program, tokens);
  if (!reference.running()) {
    state.SkipWithError("the SDK's server did not start");
    return;
  }
  std::vector<double> ours, theirs;
  std::size_t our_answered = 0, their_answered = 0;
  for (auto _ : state) {
    double seconds = 0;
    for (int round = 0; round < kRounds; ++round) {
      const auto a = qc::mcp::test::run_sdk_load(sdk.program, server->url(), kCalls, tokens);
      const auto b = qc::mcp::test::run_sdk_load(sdk.program, reference.url(), kCalls, tokens);
      if (!a.ran || !b.ran) {
        state.SkipWithError(("the load did not run: " + (a.ran ? b.output : a.output)).c_str());
        return;
      }
      ours.push_back(a.calls_per_s);
      theirs.push_back(b.calls_per_s);
      our_answered = std::min(round == 0 ? a.answered : our_answered, a.answered);
      their_answered = std::min(round == 0 ? b.answered : their_answered, b.answered);
      seconds += a.seconds;
    }
    state.SetIterationTime(seconds / kRounds);
  }
  const double o = median(ours), t = median(theirs);
  state.counters["ours_calls_per_s"] = o;
  state.counters["sdk_calls_per_s"] = t;
  state.counters["ratio"] = t > 0 ? o / t : 0;
  state.counters["answered"] = static_cast<double>(our_answered);
  std::printf("%d SDK agents x %d calls, median of %d alternated runs: ours %.0f calls/s (%zu of %d answered), "
              "the SDK's server %.0f calls/s (%zu answered), ratio %.2f (goal >= 1.0): %s\n",
              kAgents, kCalls, kRounds, o, our_answered, kAgents * kCalls, t, their_answered, t > 0 ? o / t : 0,
              o >= t && our_answered == std::size_t{kAgents * kCalls} ? "met" : "missed");
}
BENCHMARK(BM_HundredSdkAgents)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  qc::mcp::ToolCallChannel channel;
  g_channel = &channel;
  // Answers at once on this (the UI) thread: the round trip is the channel's alone.
  channel.set_handler([](qc::mcp::ToolCallRequest request) {
    request.reply.answer(qc::json::Value::object({{"status", "running"}}));
  });
  auto server = qc::mcp::McpServer::start(channel.sender(), g_tools, {.max_connections_per_token = 64});
  if (!server) return 1;
  g_server = server.get();
  g_bearer = "Bearer " + server->endpoint_for_thread("bench")->token;
  std::thread runner([&] {
    benchmark::RunSpecifiedBenchmarks();
    QMetaObject::invokeMethod(
        &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  });
  app.exec();
  runner.join();
  benchmark::Shutdown();
  return 0;
}
