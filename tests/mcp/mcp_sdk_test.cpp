// The official MCP client SDK (npm, installed by scripts/install-test-peers.sh) against the
// server: Streamable HTTP with the bearer token, the handshake, the thread's tools with their
// exact schemas, framed tool results, and a wrong token refused.

#include <gtest/gtest.h>

#include <thread>

#include "json/json.h"
#include "mcp/mcp_server.h"
#include "mcp/mcp_test_support.h"
#include "mcp/prompt_sections.h"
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
    server = McpServer::start(channel->sender());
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
  server->set_thread_tools("both", {true, true});
  auto out = run_client(server->endpoint_for_thread("both")->token, {"device_screenshot", "task_status", "nope"});
  ASSERT_FALSE(out.contains("fatal")) << out.dump();
  ASSERT_FALSE(out.contains("connectError")) << out.dump();
  EXPECT_EQ(json::write_compact(out["serverVersion"]), R"({"name":"quorline-code","version":"0.1.6"})");
  EXPECT_EQ(json::write_compact(out["capabilities"]), R"({"tools":{"listChanged":false}})");
  EXPECT_EQ(out["instructions"], orchestrator_prompt_sections(true, true));
  // The SDK reads the schemas as they were sent, members and order alike.
  EXPECT_EQ(json::write_compact(out["tools"]), json::write_compact(tool_catalogue(true, true)));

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
  server->set_thread_tools("none", {false, false});
  server->set_thread_tools("devices", {false, true});
  struct Case {
    std::string thread;
    bool delegation, devices;
  };
  for (const Case& c : {Case{"none", false, false}, Case{"devices", false, true}, Case{"unrecorded", true, false}}) {
    auto out = run_client(server->endpoint_for_thread(c.thread)->token);
    EXPECT_EQ(json::write_compact(out["tools"]), json::write_compact(tool_catalogue(c.delegation, c.devices)))
        << c.thread;
    EXPECT_EQ(out["instructions"].is_string() ? out["instructions"].get<std::string>() : std::string(),
              orchestrator_prompt_sections(c.delegation, c.devices))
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

}  // namespace
}  // namespace qc::mcp
