// The official MCP client SDK (npm, installed by scripts/install-test-peers.sh) against the
// server: Streamable HTTP with the bearer token, the handshake, the thread's tools with their
// exact schemas, framed tool results, and a wrong token refused.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "json/json.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_test_support.h"
#include "mcp/program_tools.h"
#include "mcp/sdk_load.h"
#include "process/run_capture.h"
#include "support/test_peers.h"
#include "text/white_space.h"

namespace qc::mcp {
namespace {

class SdkClient : public ::testing::Test {
 protected:
  std::unique_ptr<ToolCallChannel> channel;
  std::unique_ptr<McpServer> server;
  std::vector<std::string> calls_seen;

  void SetUp() override {
    test::app();
    channel = std::make_unique<ToolCallChannel>();
    // Stands in for the workspace's router: a screenshot, a task record, and no such tool.
    channel->set_handler([this](ToolCallRequest r) {
      calls_seen.push_back(r.thread + " " + r.name + " " + json::write_compact(r.arguments));
      if (r.name == "device_screenshot") {
        r.reply.answer(*json::read(R"({"device":{"id":"emulator-5554"},"screenshot":{"mimeType":"image/png",)"
                                   R"("data":"iVBORw0KGgo=","width":2,"height":3},"savedTo":"/tmp/s.png"})")
                            .value);
      } else if (r.name == "task_status") {
        r.reply.answer(*json::read(R"({"taskId":"task-1","status":"running","waitTimedOut":false})").value);
      } else {
        r.reply.answer(unavailable_tool(r.name));
      }
    });
    server = McpServer::start(channel->sender(), test::program_tools());
    ASSERT_NE(server, nullptr);
  }

  // Runs the SDK driver while this thread delivers the tool calls.
  json::Value run_client(const std::string& token, std::vector<std::string> tools = {}) {
    qc::test::Peer sdk = qc::test::mcp_sdk_peer();
    process::Command c;
    c.program = "/usr/bin/node";
    c.args = {test::source_dir() + "/tests/mcp/sdk_client.cjs", sdk.program, server->url(), token};
    c.args.insert(c.args.end(), tools.begin(), tools.end());
    c.env.set("PATH", "/usr/bin:/bin");
    std::optional<Result<process::CaptureResult>> result;
    std::thread runner([&] { result = process::run_capture(c, std::nullopt, "sdk"); });
    test::pump_until([&] { return result.has_value(); }, 60000);
    runner.join();
    EXPECT_TRUE(*result) << result->error().text();
    if (!*result) return {};
    auto parsed = json::read(text::trim((*result)->output), {.duplicates = json::Duplicates::last_wins});
    EXPECT_TRUE(parsed) << (*result)->output;
    return parsed ? *parsed.value : json::Value();
  }
};

TEST_F(SdkClient, InitializesListsTheThreadsToolsAndCallsThem) {
  qc::test::Peer sdk = qc::test::mcp_sdk_peer();
  REQUIRE_PEER(sdk, "The MCP SDK");
  server->set_thread_tools("both", test::groups(true, true));
  auto out = run_client(server->endpoint_for_thread("both")->token, {"device_screenshot", "task_status", "nope"});
  ASSERT_FALSE(out.contains("fatal")) << out.dump();
  ASSERT_FALSE(out.contains("connectError")) << out.dump();
  EXPECT_EQ(json::write_compact(out["serverVersion"]), R"({"name":"quorline-code","version":"0.1.6"})");
  EXPECT_EQ(json::write_compact(out["capabilities"]), R"({"tools":{"listChanged":false}})");
  EXPECT_EQ(out["instructions"], test::sections(true, true));
  // The SDK reads the schemas as they were sent, members and order alike.
  EXPECT_EQ(json::write_compact(out["tools"]), json::write_compact(test::catalogue(true, true)));

  ASSERT_EQ(out["calls"].size(), 3u);
  const auto& shot = out["calls"][0];
  ASSERT_EQ(shot["content"].size(), 2u);
  EXPECT_EQ(shot["content"][0]["type"], "text");
  EXPECT_EQ(shot["content"][0]["text"].get<std::string>().find("iVBOR"), std::string::npos);
  EXPECT_EQ(json::write_compact(shot["content"][1]),
            R"({"type":"image","data":"iVBORw0KGgo=","mimeType":"image/png"})");
  EXPECT_EQ(json::write_compact(shot["structuredContent"]["screenshot"]),
            R"({"mimeType":"image/png","height":3,"width":2})");
  EXPECT_FALSE(shot.contains("isError") && shot["isError"] == true);
  EXPECT_EQ(out["calls"][1]["structuredContent"]["status"], "running");
  EXPECT_EQ(out["calls"][2]["isError"], true);
  EXPECT_EQ(out["calls"][2]["content"][0]["text"], "Quorline Rido has no tool named nope.");
  EXPECT_EQ(calls_seen, (std::vector<std::string>{R"(both device_screenshot {"deviceId":"emulator-5554"})",
                                                  R"(both task_status {"taskId":"task-1"})", "both nope {}"}));
  EXPECT_EQ(json::write_compact(out["ping"]), "{}");
}

TEST_F(SdkClient, ToolsFollowEachThreadsFlags) {
  qc::test::Peer sdk = qc::test::mcp_sdk_peer();
  REQUIRE_PEER(sdk, "The MCP SDK");
  server->set_thread_tools("none", test::groups(false, false));
  server->set_thread_tools("devices", test::groups(false, true));
  struct Case {
    std::string thread;
    bool delegation, devices;
  };
  for (const Case& c : {Case{"none", false, false}, Case{"devices", false, true}, Case{"unrecorded", true, false}}) {
    auto out = run_client(server->endpoint_for_thread(c.thread)->token);
    EXPECT_EQ(json::write_compact(out["tools"]), json::write_compact(test::catalogue(c.delegation, c.devices)))
        << c.thread;
    EXPECT_EQ(out["instructions"].is_string() ? out["instructions"].get<std::string>() : std::string(),
              test::sections(c.delegation, c.devices))
        << c.thread;
  }
}

TEST_F(SdkClient, AWrongTokenIsRefused) {
  qc::test::Peer sdk = qc::test::mcp_sdk_peer();
  REQUIRE_PEER(sdk, "The MCP SDK");
  server->endpoint_for_thread("t");
  auto out = run_client(std::string(48, '0'), {"task_status"});
  ASSERT_TRUE(out.contains("connectError")) << out.dump();
  EXPECT_EQ(out["connectError"]["code"], 401) << out.dump();
  EXPECT_NE(out["connectError"]["message"].get<std::string>().find("unknown token"), std::string::npos) << out.dump();
  EXPECT_TRUE(calls_seen.empty());
}

// Strangers that connect and then say nothing, or trickle a byte now and then, and come back
// whenever the server closes them.
class Strangers {
 public:
  Strangers(int port, std::size_t idle, std::size_t trickling) : port_(port) {
    for (std::size_t i = 0; i < idle + trickling; ++i) held_.push_back({connect(), i >= idle});
    worker_ = std::thread([this] { hold(); });
  }
  ~Strangers() {
    stop_ = true;
    worker_.join();
    for (auto& h : held_)
      if (h.fd >= 0) ::close(h.fd);
  }
  std::size_t reconnects() const { return reconnects_; }

 private:
  struct Held {
    int fd;
    bool trickles;
  };
  int connect() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  void hold() {
    static constexpr char kHead[] = "POST /mcp HTTP/1.1\r\nX-Slow: ";
    std::size_t step = 0;
    while (!stop_) {
      for (auto& h : held_) {
        if (h.fd >= 0) {
          pollfd p{h.fd, POLLIN, 0};
          char buf[256];
          if (::poll(&p, 1, 0) > 0 && ::recv(h.fd, buf, sizeof buf, MSG_DONTWAIT) <= 0) {
            ::close(h.fd);
            h.fd = -1;
          }
        }
        if (h.fd < 0) {
          h.fd = connect();
          ++reconnects_;
        } else if (h.trickles) {
          [[maybe_unused]] auto sent = ::send(h.fd, &kHead[step % (sizeof kHead - 1)], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
      }
      ++step;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  int port_;
  std::vector<Held> held_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> reconnects_{0};
  std::thread worker_;
};

TEST_F(SdkClient, KeepsAnsweringAnAgentWhileStrangersHoldConnections) {
  qc::test::Peer sdk = qc::test::mcp_sdk_peer();
  REQUIRE_PEER(sdk, "The MCP SDK");
  server->set_thread_tools("agent", test::groups(true, true));
  const std::string token = server->endpoint_for_thread("agent")->token;
  Strangers strangers(server->port(), 64, 64);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // all of them in place
  // Long enough for the strangers' deadlines to pass and for them to come back.
  for (int round = 0; round < 3; ++round) {
    calls_seen.clear();
    auto out = run_client(token, {"task_status"});
    ASSERT_FALSE(out.contains("fatal")) << round << ": " << out.dump();
    ASSERT_FALSE(out.contains("connectError")) << round << ": " << out.dump();
    ASSERT_EQ(out["calls"].size(), 1u) << out.dump();
    EXPECT_EQ(out["calls"][0]["structuredContent"]["status"], "running");
    EXPECT_EQ(calls_seen.size(), 1u);
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  EXPECT_GT(strangers.reconnects(), 0u);  // the trickling ones were closed however they trickled
}

// Many threads' agents at once, each client with connections of its own, beside strangers that
// hold connections without a word (and come back when closed): every call is answered, each in
// its own thread.
TEST_F(SdkClient, AHundredAgentsAtOnceAreAllAnsweredBesideIdleStrangers) {
  qc::test::Peer sdk = qc::test::mcp_sdk_peer();
  REQUIRE_PEER(sdk, "The MCP SDK");
  constexpr int kAgents = 100, kCalls = 40;
  std::vector<std::string> tokens;
  for (int i = 0; i < kAgents; ++i) tokens.push_back(server->endpoint_for_thread("agent-" + std::to_string(i))->token);
  Strangers strangers(server->port(), 32, 0);
  std::optional<test::LoadRun> run;
  std::thread runner([&] { run = test::run_sdk_load(sdk.program, server->url(), kCalls, tokens); });
  test::pump_until([&] { return run.has_value(); }, 480000);
  runner.join();
  ASSERT_TRUE(run->ran) << run->output;
  EXPECT_EQ(run->connected, std::size_t{kAgents}) << run->output;
  EXPECT_EQ(run->answered, std::size_t{kAgents * kCalls}) << run->output;
  EXPECT_EQ(run->failed, 0u) << run->output;
  std::map<std::string, int> by_thread;
  for (const auto& seen : calls_seen) ++by_thread[seen.substr(0, seen.find(' '))];
  EXPECT_EQ(by_thread.size(), std::size_t{kAgents});
  for (const auto& [thread, n] : by_thread) EXPECT_EQ(n, kCalls) << thread;
}

}  // namespace
}  // namespace qc::mcp
