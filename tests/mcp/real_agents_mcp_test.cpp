// The real claude and pi (installed from npm by scripts/install-test-peers.sh), started by the
// program's own launch with the MCP services wired in as the app wires them, talking to the
// local stub model server. When the stub asks for one of our tools, the call must reach the
// tool-call channel and its answer must come back to the stub as the tool result.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "agents/claude/claude_messages.h"
#include "agents/claude/control_requests.h"
#include "agents/claude/permission_answers.h"
#include "agents/launch/agent_launch.h"
#include "json/json.h"
#include "mcp/mcp_services.h"
#include "mcp/mcp_test_support.h"
#include "mcp/program_tools.h"
#include "process/run_capture.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

namespace qc::mcp {
namespace {

using agents::AgentEvent;
using agents::test::StubModelServer;
using agents::test::TempTree;
using qc::test::Peer;

std::string text_of(const json::Value& v, const char* key) {
  if (!v.is_object()) return {};
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The agent's events as a session's pump would receive them.
struct Events {
  std::vector<AgentEvent> all;
  agents::AgentEventReceiver receiver{[this](std::vector<AgentEvent>&& batch) {
    for (auto& e : batch) all.push_back(std::move(e));
  }};
  bool exited() const { return !all.empty() && all.back().kind == AgentEvent::Kind::Exited; }
  const json::Value* find(const std::function<bool(const json::Value&)>& match) const {
    for (const auto& e : all)
      if (e.kind == AgentEvent::Kind::Json && match(e.json)) return &e.json;
    return nullptr;
  }
  std::string lines() const {
    std::string out;
    for (const auto& e : all) out += (e.kind == AgentEvent::Kind::Json ? e.json.dump() : e.line) + "\n";
    return out;
  }
};

class RealAgentTools : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<StubModelServer> stub;
  std::unique_ptr<McpServices> mcp;
  agents::LaunchServices services;
  std::vector<ToolCallRequest> calls;

  // The stub asks for `tool` when the user's message says "Check the task", then ends the turn.
  void start_stub(const std::string& tool) {
    test::app();
    json::Value call = json::Value::object({{"name", tool}, {"input", json::Value::object({{"taskId", "task-7"}})}});
    json::Value script = json::Value::object(
        {{"rules", json::Value::array({json::Value::object(
                       {{"marker", "Check the task"},
                        {"steps", json::Value::array({json::Value::object({{"tool_use", json::Value::array({call})}}),
                                                      json::Value::object({{"text", "The task runs."}})})}})})}});
    tree.file("script.json", 0600, json::write_compact(script));
    stub = std::make_unique<StubModelServer>(tree.path("requests.jsonl"), tree.path("script.json"));
    ASSERT_NE(stub->port(), 0) << stub->errors();

    mcp = std::make_unique<McpServices>(
        McpServices::Options{.data_dir = [this] { return std::optional<std::filesystem::path>(tree.dir("data")); }});
    test::add_program_tools(mcp->tools());
    // Stands in for the workspace: answers from the UI thread, as the router will.
    mcp->tool_calls().set_handler([this](ToolCallRequest r) {
      r.reply.answer(json::Value::object({{"taskId", "task-7"}, {"status", "running"}, {"waitTimedOut", false}}));
      calls.push_back(std::move(r));
    });
    services.environment = process::Environment();
    services.environment.set("HOME", tree.dir("home"));
    services.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    services.environment.set("TMPDIR", tree.dir("tmp"));
    services.environment.set("LANG", "C.UTF-8");
    services.private_root = tree.dir("run");
    mcp->wire(services);
  }

  agents::LaunchRequest launch(ProviderInstance instance, std::string model) {
    agents::LaunchRequest l;
    l.instance = std::move(instance);
    l.cwd = tree.dir("project");
    l.thread_id = "thread-" + std::string(wire_name(l.instance.kind));
    l.model = std::move(model);
    l.tool_groups = test::groups(true, false);
    return l;
  }

  // The tool result the stub received for our call, if any.
  std::optional<json::Value> tool_result_seen() {
    for (const auto& r : stub->requests())
      if (r.contains("tool_results"))
        for (const auto& t : r["tool_results"])
          if (t["text"].get<std::string>().find("task-7") != std::string::npos) return t;
    return std::nullopt;
  }

  // The one call the stub asked for reached the channel from `thread`, and our answer reached the model.
  void expect_one_call_answered(const std::string& thread, const std::string& lines) {
    ASSERT_EQ(calls.size(), 1u) << lines;
    EXPECT_EQ(calls[0].thread, thread);
    EXPECT_EQ(calls[0].name, "task_status");
    EXPECT_EQ(json::write_compact(calls[0].arguments), R"({"taskId":"task-7"})");
    auto seen = tool_result_seen();
    ASSERT_TRUE(seen) << "the stub never saw the tool result";
    EXPECT_FALSE((*seen)["is_error"].get<bool>());
    EXPECT_NE((*seen)["text"].get<std::string>().find("running"), std::string::npos) << seen->dump();
  }

  void expect_nothing_left_the_machine() {
    for (const auto& r : stub->requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
  }
};

TEST_F(RealAgentTools, ClaudeCallsOurToolThroughItsConfigurationFile) {
  Peer peer = qc::test::claude_peer();
  REQUIRE_PEER(peer, "Claude Rido");
  // Claude Rido names a server's tools with the server's name in front.
  start_stub("mcp__quorline-code__task_status");
  ProviderInstance claude = qc::test::stub_claude(tree, peer.program, stub->url());
  services.secrets = qc::test::stub_secrets(claude.id);

  Events events;
  auto agent = agents::launch_agent(launch(claude, "claude-stub-model"), events.receiver.sender(), services);
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  const auto config = (*agent)->private_config_path();
  ASSERT_TRUE(config);
  struct stat st {};
  ASSERT_EQ(::stat(config->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string token = mcp->endpoint_for_thread("thread-claude")->token;
  EXPECT_NE(qc::test::read_text(*config).find(token), std::string::npos);

  claude::send_control_request(**agent, "quorline-code-1", claude::initialize_request());
  claude::send_user_message(**agent, claude::content_blocks("Check the task please.", {}));
  std::size_t answered = 0;
  auto is_result = [](const json::Value& v) { return text_of(v, "type") == "result"; };
  test::pump_until(
      [&] {
        // Should Claude Rido ask before running the tool, allow it as the user would.
        for (; answered < events.all.size(); ++answered) {
          const auto& e = events.all[answered];
          if (e.kind == AgentEvent::Kind::Json && text_of(e.json, "type") == "control_request" &&
              text_of(e.json["request"], "subtype") == "can_use_tool")
            claude::send_control_response(**agent, text_of(e.json, "request_id"),
                                          claude::allow_answer(e.json["request"]["input"]));
        }
        return events.find(is_result) || events.exited();
      },
      120000);
  ASSERT_NE(events.find(is_result), nullptr) << events.lines();

  expect_one_call_answered("thread-claude", events.lines());
  expect_nothing_left_the_machine();
}

TEST_F(RealAgentTools, PiLoadsTheExtensionAndCallsOurTool) {
  Peer peer = qc::test::pi_peer();
  REQUIRE_PEER(peer, "Pi");
  start_stub("task_status");
  ProviderInstance pi = qc::test::stub_pi(tree, peer.program, stub->url());
  services.secrets = qc::test::stub_secrets(pi.id);

  // What Pi is given must at least be valid JavaScript.
  auto extension = mcp->pi_extension_path();
  ASSERT_TRUE(extension);
  process::Command check;
  check.program = "/usr/bin/node";
  check.args = {"--check", *extension};
  check.env.set("PATH", "/usr/bin:/bin");
  auto checked = process::run_capture(check, std::nullopt, "check");
  ASSERT_TRUE(checked && checked->status.success());

  Events events;
  auto agent = agents::launch_agent(launch(pi, "stub/stub-model"), events.receiver.sender(), services);
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  (*agent)->send(R"({"type":"prompt","message":"Check the task please.","id":"quorline-code-1"})");
  auto agent_end = [](const json::Value& v) { return text_of(v, "type") == "agent_end"; };
  test::pump_until([&] { return events.find(agent_end) || events.exited(); }, 120000);
  ASSERT_NE(events.find(agent_end), nullptr) << events.lines();

  expect_one_call_answered("thread-pi", events.lines());

  // The thread's four delegation tools were offered to the model, no subagent tool of another kind.
  bool offered = false;
  for (const auto& r : stub->requests()) {
    if (!r.contains("tools")) continue;
    std::vector<std::string> names;
    for (const auto& n : r["tools"]) names.push_back(n.get<std::string>());
    for (const char* ours : {"delegate_task", "task_status", "task_cancel", "orchestrator_capabilities"})
      offered |= std::find(names.begin(), names.end(), ours) != names.end();
    for (const auto& n : names) EXPECT_EQ(n.find("subagent"), std::string::npos) << n;
    EXPECT_EQ(std::find(names.begin(), names.end(), "device_list"), names.end());
  }
  EXPECT_TRUE(offered);
  expect_nothing_left_the_machine();
}

}  // namespace
}  // namespace qc::mcp
