// The server's HTTP transport over raw sockets: statuses, token checks, framing of requests on
// one connection, the caps that keep a stranger from tying it up, and parallel connections.

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

#include "json/json.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_test_support.h"
#include "mcp/program_tools.h"

using namespace std::chrono_literals;

namespace qc::mcp {
namespace {

using test::post;
using test::RawClient;

constexpr std::string_view kPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";

class Transport : public ::testing::Test {
 protected:
  std::unique_ptr<ToolCallChannel> channel;
  std::unique_ptr<McpServer> server;
  std::string token;

  void start(McpServerOptions options = {}) {
    test::app();
    channel = std::make_unique<ToolCallChannel>();
    server = McpServer::start(channel->sender(), test::program_tools(), std::move(options));
    ASSERT_NE(server, nullptr);
    auto endpoint = server->endpoint_for_thread("thread-1");
    ASSERT_TRUE(endpoint);
    token = endpoint->token;
  }
  void SetUp() override { start(); }
  std::string bearer() const { return "Bearer " + token; }
  RawClient client() const { return RawClient(server->port()); }
};

struct Exchange {
  const char* what;
  std::string request;
  std::string status;
  std::string body;  // exact, or a regular expression when it starts with '^'
};

TEST_F(Transport, AnswersEachKindOfRequestAndKeepsTheConnection) {
  const std::string unknown = R"({"error":"unknown token"})";
  const std::string pong = R"({"jsonrpc":"2.0","id":1,"result":{}})";
  auto with_headers = [&](const std::string& headers, std::string_view body) {
    return "POST /anything HTTP/1.1\r\n" + headers + "\r\n" + std::string(body);
  };
  const std::string len = "Content-Length: " + std::to_string(kPing.size()) + "\r\n";
  const Exchange cases[] = {
      {"GET with a token", "GET /mcp HTTP/1.1\r\nAuthorization: " + bearer() + "\r\n\r\n", "405 Method Not Allowed",
       ""},
      {"lower-case post",
       "post /mcp HTTP/1.1\r\nAuthorization: " + bearer() + "\r\n" + len + "\r\n" + std::string(kPing),
       "405 Method Not Allowed", ""},
      {"no authorization", post(kPing, ""), "401 Unauthorized", unknown},
      {"lower-case scheme", post(kPing, "bearer " + token), "401 Unauthorized", unknown},
      {"two spaces", post(kPing, "Bearer  " + token), "401 Unauthorized", unknown},
      {"other token", post(kPing, "Bearer " + std::string(48, 'a')), "401 Unauthorized", unknown},
      {"token cut short", post(kPing, "Bearer " + token.substr(0, 47)), "401 Unauthorized", unknown},
      {"later authorization wins",
       with_headers("Authorization: " + bearer() + "\r\nAuthorization: Basic x\r\n" + len, kPing), "401 Unauthorized",
       unknown},
      {"names in any case, values trimmed",
       with_headers("AUTHORIZATION:   " + bearer() + "  \r\ncontent-LENGTH:  " + std::to_string(kPing.size()) + " \r\n",
                    kPing),
       "200 OK", pong},
      {"a line without a colon is skipped", with_headers("garbage\r\nAuthorization: " + bearer() + "\r\n" + len, kPing),
       "200 OK", pong},
      {"plus sign",
       with_headers("Authorization: " + bearer() + "\r\nContent-Length: +" + std::to_string(kPing.size()) + "\r\n",
                    kPing),
       "200 OK", pong},
      {"no content-length", with_headers("Authorization: " + bearer() + "\r\n", ""), "400 Bad Request",
       "^\\{\"error\":\".+\"\\}$"},
      {"12abc counts as 0", with_headers("Authorization: " + bearer() + "\r\nContent-Length: 12abc\r\n", ""),
       "400 Bad Request", "^\\{\"error\":\".+\"\\}$"},
      {"-1 counts as 0", with_headers("Authorization: " + bearer() + "\r\nContent-Length: -1\r\n", ""),
       "400 Bad Request", "^\\{\"error\":\".+\"\\}$"},
      {"beyond 64 bits counts as 0",
       with_headers("Authorization: " + bearer() + "\r\nContent-Length: 18446744073709551616\r\n", ""),
       "400 Bad Request", "^\\{\"error\":\".+\"\\}$"},
      {"not JSON", post("{\"id\":", bearer()), "400 Bad Request", "^\\{\"error\":\".+\"\\}$"},
      {"two values", post("{} {}", bearer()), "400 Bad Request", "^\\{\"error\":\".+\"\\}$"},
      {"notification", post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", bearer()), "202 Accepted", ""},
      {"white space around the value", post(" \n" + std::string(kPing) + "\r\n ", bearer()), "200 OK", pong},
  };
  for (const auto& c : cases) {
    RawClient conn = client();
    ASSERT_TRUE(conn.connected());
    ASSERT_TRUE(conn.send(c.request)) << c.what;
    auto r = conn.read_response();
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status(), c.status) << c.what;
    if (!c.body.empty() && c.body[0] == '^') {
      EXPECT_TRUE(std::regex_match(r->body, std::regex(c.body))) << c.what << ": " << r->body;
    } else {
      EXPECT_EQ(r->body, c.body) << c.what;
    }
    // Always exactly these two headers.
    EXPECT_EQ(r->head, "HTTP/1.1 " + c.status +
                           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(r->body.size()))
        << c.what;
    // The connection stays open for the next request.
    ASSERT_TRUE(conn.send(post(kPing, bearer()))) << c.what;
    auto next = conn.read_response();
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->status(), "200 OK") << c.what;
  }
}

TEST_F(Transport, PipelinedRequestsAreAnsweredInOrder) {
  RawClient conn = client();
  ASSERT_TRUE(
      conn.send(post(R"({"id":"a","method":"ping"})", bearer()) + post(R"({"id":"b","method":"ping"})", bearer())));
  auto first = conn.read_response();
  auto second = conn.read_response();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->body, R"({"jsonrpc":"2.0","id":"a","result":{}})");
  EXPECT_EQ(second->body, R"({"jsonrpc":"2.0","id":"b","result":{}})");
}

TEST_F(Transport, OverlongLinesAndTooManyHeadersAreRefusedAndTheConnectionClosed) {
  const std::string ok_headers = [] {
    std::string h;
    for (int i = 0; i < 97; ++i) h += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    return h;
  }();
  struct Case {
    const char* what;
    std::string request;
    std::string status;  // empty: closed without a response
  };
  const Case cases[] = {
      {"request line over 8 KiB", "POST /" + std::string(8200, 'a') + " HTTP/1.1\r\n\r\n", "414 URI Too Long"},
      {"header line over 8 KiB", "POST /mcp HTTP/1.1\r\nX-Long: " + std::string(8200, 'a') + "\r\n\r\n",
       "431 Request Header Fields Too Large"},
      {"101 header lines", "POST /mcp HTTP/1.1\r\n" + ok_headers + "A: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\n",
       "431 Request Header Fields Too Large"},
      {"request line not UTF-8", "POST /\xff HTTP/1.1\r\n\r\n", ""},
      {"header line not UTF-8", "POST /mcp HTTP/1.1\r\nX: \xc3\x28\r\n\r\n", ""},
  };
  for (const auto& c : cases) {
    RawClient conn = client();
    ASSERT_TRUE(conn.send(c.request)) << c.what;
    if (c.status.empty()) {
      EXPECT_TRUE(conn.closed_by_server()) << c.what;
      EXPECT_EQ(conn.pending(), "") << c.what;
      continue;
    }
    auto r = conn.read_response();
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status(), c.status) << c.what;
    EXPECT_TRUE(conn.closed_by_server()) << c.what;
  }
  // A line of exactly 8 KiB and 100 header lines still pass.
  RawClient conn = client();
  const std::string filler = "X-Fill: " + std::string(8192 - 10, 'b') + "\r\n";
  ASSERT_EQ(filler.size(), 8192u);
  ASSERT_TRUE(conn.send("POST /mcp HTTP/1.1\r\n" + filler + ok_headers + "Authorization: " + bearer() +
                        "\r\nContent-Length: " + std::to_string(kPing.size()) + "\r\n\r\n" + std::string(kPing)));
  auto r = conn.read_response();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status(), "200 OK");
}

TEST_F(Transport, AStrangersLargeBodyIsNotRead) {
  RawClient conn = client();
  ASSERT_TRUE(conn.send("POST /mcp HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n"));
  auto r = conn.read_response();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status(), "401 Unauthorized");
  EXPECT_EQ(r->body, R"({"error":"unknown token"})");
  EXPECT_TRUE(conn.closed_by_server());
  // A small one is read and the connection kept, as for a client that lost its token.
  RawClient small = client();
  ASSERT_TRUE(small.send(post(std::string(60000, ' '), "Bearer nope") + post(kPing, bearer())));
  EXPECT_EQ(small.read_response()->status(), "401 Unauthorized");
  EXPECT_EQ(small.read_response()->status(), "200 OK");
}

TEST_F(Transport, ABodyCutShortEndsTheConnectionWithoutAResponse) {
  RawClient conn = client();
  ASSERT_TRUE(conn.send("POST /mcp HTTP/1.1\r\nAuthorization: " + bearer() + "\r\nContent-Length: 100\r\n\r\n{\"id\""));
  conn.finish_writing();
  EXPECT_TRUE(conn.closed_by_server());
  EXPECT_EQ(conn.pending(), "");
}

TEST(TransportLimits, ATokensConnectionsBeyondItsCapAreTurnedAwayAndOtherThreadsStayServed) {
  test::app();
  ToolCallChannel channel;
  auto server = McpServer::start(channel.sender(), test::program_tools(), {.max_connections_per_token = 3});
  ASSERT_NE(server, nullptr);
  const std::string bearer = "Bearer " + server->endpoint_for_thread("t")->token;
  const std::string other = "Bearer " + server->endpoint_for_thread("u")->token;
  std::vector<RawClient> open;
  for (int i = 0; i < 3; ++i) {
    open.emplace_back(server->port());
    ASSERT_TRUE(open.back().send(post(kPing, bearer)));
    ASSERT_TRUE(open.back().read_response());
  }
  RawClient extra(server->port());
  ASSERT_TRUE(extra.send(post(kPing, bearer)));
  auto refused = extra.read_response();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status(), "503 Service Unavailable");
  EXPECT_TRUE(extra.closed_by_server());
  // Another thread's calls are bounded by its own count.
  std::vector<RawClient> others;
  for (int i = 0; i < 3; ++i) {
    others.emplace_back(server->port());
    ASSERT_TRUE(others.back().send(post(kPing, other)));
    auto served = others.back().read_response();
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status(), "200 OK");
  }
  // Once one goes, a new client of the token is served again.
  open.front() = RawClient(-1);  // closes the first
  for (int i = 0; i < 200 && server->open_connections() >= 6; ++i) std::this_thread::sleep_for(10ms);
  RawClient later(server->port());
  ASSERT_TRUE(later.send(post(kPing, bearer)));
  auto served = later.read_response();
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status(), "200 OK");
}

// A flood of new connections fills the strangers' places: a thread's own call is still
// answered, a stranger's is not.
TEST(TransportLimits, AConnectionFloodNeverRefusesAThreadsOwnCalls) {
  test::app();
  ToolCallChannel channel;
  auto server = McpServer::start(channel.sender(), test::program_tools(), {.max_new_connections = 16, .max_lobby = 64});
  ASSERT_NE(server, nullptr);
  const std::string bearer = "Bearer " + server->endpoint_for_thread("t")->token;
  std::vector<RawClient> flood;
  for (int i = 0; i < 200; ++i) flood.emplace_back(server->port());
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 40; ++i) flood.emplace_back(server->port());
    RawClient agent(server->port());
    ASSERT_TRUE(agent.send(post(kPing, bearer)));
    auto answer = agent.read_response();
    ASSERT_TRUE(answer) << round;
    EXPECT_EQ(answer->status(), "200 OK") << round;
  }
  RawClient stranger(server->port());
  ASSERT_TRUE(stranger.send(post(kPing, "Bearer guess")));
  auto refused = stranger.read_response();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status(), "503 Service Unavailable");
}

TEST(TransportLimits, IdleConnectionsAreClosedBetweenAndInsideRequests) {
  test::app();
  ToolCallChannel channel;
  auto server = McpServer::start(channel.sender(), test::program_tools(), {.idle_timeout = 300ms});
  ASSERT_NE(server, nullptr);
  const std::string bearer = "Bearer " + server->endpoint_for_thread("t")->token;
  RawClient between(server->port());
  ASSERT_TRUE(between.send(post(kPing, bearer)));
  ASSERT_TRUE(between.read_response());
  RawClient inside(server->port());
  ASSERT_TRUE(inside.send("POST /mcp HTTP/1.1\r\nAuthorization: "));
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(between.closed_by_server(3000));
  EXPECT_TRUE(inside.closed_by_server(3000));
  EXPECT_EQ(inside.pending(), "");
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 200ms);
}

// A byte now and then keeps a connection only once it has shown a valid token.
TEST(TransportLimits, AStrangerGetsAShortDeadlineForItsWholeRequestHoweverItTrickles) {
  test::app();
  ToolCallChannel channel;
  auto server = McpServer::start(channel.sender(), test::program_tools(), {.stranger_deadline = 600ms});
  ASSERT_NE(server, nullptr);
  const std::string bearer = "Bearer " + server->endpoint_for_thread("t")->token;
  RawClient stranger(server->port());
  RawClient agent(server->port());
  ASSERT_TRUE(agent.send(post(kPing, bearer)));
  ASSERT_TRUE(agent.read_response());
  const std::string head = "POST /mcp HTTP/1.1\r\nX-Slow: abcdefghijklmnopqrstuvwxyz";
  const auto t0 = std::chrono::steady_clock::now();
  bool stranger_open = true;
  for (std::size_t i = 0; i < head.size() && std::chrono::steady_clock::now() - t0 < 1500ms; ++i) {
    stranger_open = stranger.send(head.substr(i, 1)) && !stranger.closed_by_server(50) && stranger_open;
    ASSERT_TRUE(agent.send(head.substr(i, 1)));  // the agent's next request, as slowly
  }
  EXPECT_FALSE(stranger_open);
  EXPECT_TRUE(stranger.closed_by_server(100));
  EXPECT_FALSE(agent.closed_by_server(100));
}

TEST_F(Transport, ASlowToolCallBlocksOnlyItsOwnConnection) {
  std::vector<ToolCallRequest> held;
  channel->set_handler([&](ToolCallRequest request) { held.push_back(std::move(request)); });
  std::optional<RawClient::Response> slow_answer;
  std::atomic<bool> slow_done = false;
  std::thread slow([&] {
    RawClient conn = client();
    conn.send(post(
        R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"task_status","arguments":{"taskId":"x"}}})",
        bearer()));
    slow_answer = conn.read_response(20000);
    slow_done = true;
  });
  ASSERT_TRUE(test::pump_until([&] { return !held.empty(); }));
  EXPECT_EQ(held[0].thread, "thread-1");
  EXPECT_EQ(held[0].name, "task_status");
  EXPECT_EQ(json::write_compact(held[0].arguments), R"({"taskId":"x"})");
  // Another connection is served meanwhile.
  RawClient other = client();
  ASSERT_TRUE(other.send(post(kPing, bearer())));
  auto pong = other.read_response();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->status(), "200 OK");
  EXPECT_FALSE(slow_done);
  held[0].reply.answer(json::Value::object({{"status", "running"}}));
  slow.join();
  ASSERT_TRUE(slow_answer);
  EXPECT_EQ(slow_answer->body,
            R"({"jsonrpc":"2.0","id":9,"result":{"content":[{"type":"text","text":"{\n  \"status\": \"running\"\n}"}],)"
            R"("structuredContent":{"status":"running"}}})");
}

TEST_F(Transport, CallsWithoutAHandlerGetTheNoSuchToolAnswerThroughTheChannel) {
  std::optional<RawClient::Response> answer;
  std::thread caller([&] {
    RawClient conn = client();
    conn.send(
        post(R"({"id":1,"method":"tools/call","params":{"name":"mcp__quorline-code__delegate_task"}})", bearer()));
    answer = conn.read_response(20000);
  });
  // The answer comes from the UI side: nothing arrives until the event loop runs.
  ASSERT_TRUE(test::pump_until([&] { return answer.has_value(); }));
  caller.join();
  EXPECT_EQ(answer->body,
            R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"Quorline Rido has no tool named )"
            R"(mcp__quorline-code__delegate_task."}],"isError":true}})");
}

TEST_F(Transport, DroppedCallsAndAServerGoingAwayAreAnsweredAsErrors) {
  channel->set_handler([](ToolCallRequest) {});  // dropped unanswered
  const std::string call = post(R"({"id":1,"method":"tools/call","params":{"name":"x"}})", bearer());
  std::optional<RawClient::Response> dropped;
  std::thread first([&] {
    RawClient conn = client();
    conn.send(call);
    dropped = conn.read_response(20000);
  });
  ASSERT_TRUE(test::pump_until([&] { return dropped.has_value(); }));
  first.join();
  EXPECT_NE(dropped->body.find(R"("text":"Quorline Rido dropped the call."}],"isError":true)"), std::string::npos)
      << dropped->body;

  // A call that waits while the server is destroyed is answered, and the destructor returns.
  std::vector<ToolCallRequest> held;
  channel->set_handler([&](ToolCallRequest r) { held.push_back(std::move(r)); });
  std::optional<RawClient::Response> shutting;
  std::thread second([&] {
    RawClient conn = client();
    conn.send(call);
    shutting = conn.read_response(20000);
  });
  ASSERT_TRUE(test::pump_until([&] { return !held.empty(); }));
  server.reset();
  second.join();
  ASSERT_TRUE(shutting);
  EXPECT_NE(shutting->body.find(R"("text":"Quorline Rido is shutting down."}],"isError":true)"), std::string::npos)
      << shutting->body;
}

TEST(TransportTokens, OnePerThreadKeptAcrossLaunchesAndNoServerWithoutRandomness) {
  test::app();
  ToolCallChannel channel;
  auto server = McpServer::start(channel.sender(), test::program_tools());
  ASSERT_NE(server, nullptr);
  auto a1 = server->endpoint_for_thread("a");
  auto a2 = server->endpoint_for_thread("a");
  auto b = server->endpoint_for_thread("b");
  ASSERT_TRUE(a1 && a2 && b);
  EXPECT_EQ(a1->token, a2->token);
  EXPECT_NE(a1->token, b->token);
  EXPECT_TRUE(std::regex_match(a1->token, std::regex("[0-9a-f]{48}")));
  EXPECT_EQ(a1->url, "http://127.0.0.1:" + std::to_string(server->port()) + "/mcp");
  EXPECT_EQ(a1->url, b->url);
  EXPECT_EQ(server->thread_tools("never-launched"), test::groups(true, false));
  server->set_thread_tools("a", test::groups(false, true));
  EXPECT_EQ(server->thread_tools("a"), test::groups(false, true));

  EXPECT_EQ(McpServer::start(channel.sender(), test::program_tools(), {.new_token = [] { return std::optional<std::string>(); }}), nullptr);
  int calls = 0;
  auto flaky = McpServer::start(channel.sender(), test::program_tools(), {.new_token = [&]() -> std::optional<std::string> {
                                  if (++calls == 1) return std::string(48, 'c');
                                  return std::nullopt;
                                }});
  ASSERT_NE(flaky, nullptr);
  EXPECT_FALSE(flaky->endpoint_for_thread("a"));
}

}  // namespace
}  // namespace qc::mcp
