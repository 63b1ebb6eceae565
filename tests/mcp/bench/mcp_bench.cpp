// Requests per second of the MCP server for `ping` over one kept-alive connection and over 32
// parallel ones, and the round trip of a tool call through the channel to the UI thread and
// back beside a ping on the same connection: their difference is what the channel adds.
//
// The benchmarks run on a thread of their own while the main thread runs the Qt event loop
// that delivers the tool calls, as the UI thread does in the program.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <thread>

#include "json/json.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_test_support.h"

namespace {

using qc::mcp::test::post;
using qc::mcp::test::RawClient;

qc::mcp::McpServer* g_server = nullptr;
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  qc::mcp::ToolCallChannel channel;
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
