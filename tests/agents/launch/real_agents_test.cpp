// Our launch of the real agent programs (installed from npm by scripts/install-test-peers.sh),
// talking to the local stub model server; nothing leaves the machine.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "agents/claude/claude_messages.h"
#include "agents/claude/control_requests.h"
#include "agents/launch/agent_launch.h"
#include "agents/launch/event_pump.h"
#include "agents/launch/one_shot_run.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"
#include "support/test_peers.h"

using namespace std::chrono_literals;

namespace qc::agents {
namespace {

using ::qc::test::find_peer;
using ::qc::test::Peer;
using test::EventLog;
using test::StubModelServer;
using test::TempTree;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool group_gone(pid_t pgid) {
  for (int i = 0; i < 500; ++i) {
    if (::kill(-pgid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

const json::Value* find_json(const EventLog& log, const std::function<bool(const json::Value&)>& match) {
  for (const auto& e : log.events)
    if (e.kind == AgentEvent::Kind::Json && e.json.is_object() && match(e.json)) return &e.json;
  return nullptr;
}

std::string text_of(const json::Value& v, const char* key) {
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class RealAgent : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<StubModelServer> stub;
  LaunchServices services;

  void SetUp() override {
    stub = std::make_unique<StubModelServer>(tree.path("requests.jsonl"));
    ASSERT_NE(stub->port(), 0) << "the stub model server did not start: " << stub->errors();
    services.environment = process::Environment();
    services.environment.set("HOME", tree.dir("home"));
    services.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    services.environment.set("TMPDIR", tree.dir("tmp"));
    services.environment.set("LANG", "C.UTF-8");
    services.private_root = tree.dir("run");
  }

  ProviderInstance pi_instance(const std::string& program) {
    services.secrets = ::qc::test::stub_secrets("pi-test");
    return ::qc::test::stub_pi(tree, program, stub->url());
  }

  ProviderInstance claude_instance(const std::string& program) {
    services.secrets = ::qc::test::stub_secrets("claude-test");
    return ::qc::test::stub_claude(tree, program, stub->url());
  }

  // A launch in the test project, on one of the stub's models.
  LaunchRequest launch_in_project(ProviderInstance instance, std::string thread_id, std::string model) {
    LaunchRequest launch;
    launch.instance = std::move(instance);
    launch.cwd = tree.dir("project");
    launch.thread_id = std::move(thread_id);
    launch.model = std::move(model);
    return launch;
  }

  void expect_nothing_left_the_machine() {
    for (const auto& r : stub->requests()) EXPECT_FALSE(r.contains("unexpected")) << r.dump();
  }
};

TEST_F(RealAgent, ClaudeStartsAnswersInitializeAndEndsATurn) {
  Peer peer = find_peer("claude", "claude");
  REQUIRE_PEER(peer, "Claude Rido");
  LaunchRequest launch = launch_in_project(claude_instance(peer.program), "1", "claude-stub-model");
  launch.permission_mode = PermissionMode::Default;
  launch.effort = ReasoningLevel::Low;
  launch.tool_groups = {"delegation"};
  // The MCP endpoint points at the stub, which only notes how it was called.
  services.set_mcp_thread_tools = [](const std::string&, const std::vector<std::string>&) { return true; };
  services.mcp_endpoint_for_thread = [url = stub->url()](const std::string&) {
    return std::optional<McpEndpoint>(McpEndpoint{url + "/mcp", "thread-token-1"});
  };

  EventLog log;
  const auto t0 = Clock::now();
  auto agent = launch_agent(launch, log.receiver.sender(), services);
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  const double spawn_ms = ms_since(t0);
  const auto config_path = (*agent)->private_config_path();
  ASSERT_TRUE(config_path.has_value());
  claude::send_control_request(**agent, "quorline-code-1", claude::initialize_request());
  auto init_reply = [](const json::Value& v) {
    return text_of(v, "type") == "control_response" && v.contains("response") &&
           text_of(v["response"], "request_id") == "quorline-code-1";
  };
  ASSERT_TRUE(log.pump_until([&] { return find_json(log, init_reply) || log.exited(); }, 60000))
      << "no answer to initialize";
  const auto* reply = find_json(log, init_reply);
  ASSERT_NE(reply, nullptr) << "the program exited: " << ::testing::PrintToString(log.lines());
  EXPECT_EQ(text_of((*reply)["response"], "subtype"), "success");
  const double init_ms = ms_since(t0);

  claude::send_user_message(**agent, claude::content_blocks("Say hello to the test.", {}));
  auto is_result = [](const json::Value& v) { return text_of(v, "type") == "result"; };
  ASSERT_TRUE(log.pump_until([&] { return find_json(log, is_result) || log.exited(); }, 60000));
  const auto* result = find_json(log, is_result);
  ASSERT_NE(result, nullptr) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(text_of(*result, "subtype"), "success");
  EXPECT_NE(text_of(*result, "result").find("Hello from the stub."), std::string::npos) << result->dump();
  const double turn_ms = ms_since(t0);

  bool saw_turn = false, saw_mcp = false;
  for (const auto& r : stub->requests()) {
    saw_turn |= text_of(r, "model") == "claude-stub-model" &&
                text_of(r, "user").find("Say hello to the test.") != std::string::npos;
    saw_mcp |= text_of(r, "authorization") == "Bearer thread-token-1";
  }
  EXPECT_TRUE(saw_turn);
  EXPECT_TRUE(saw_mcp) << "the MCP configuration file did not reach the program";
  const auto* init = find_json(log, [](const json::Value& v) { return text_of(v, "subtype") == "init"; });
  ASSERT_NE(init, nullptr);
  EXPECT_NE((*init)["mcp_servers"].dump().find("quorline-code"), std::string::npos);
  expect_nothing_left_the_machine();

  const pid_t pgid = (*agent)->pid();
  const auto t1 = Clock::now();
  agent->reset();
  EXPECT_FALSE(std::filesystem::exists(*config_path));
  EXPECT_TRUE(log.pump_until_exit());
  EXPECT_TRUE(group_gone(pgid));
  std::cout << "claude timings: spawn " << spawn_ms << " ms, initialize answered " << init_ms << " ms, turn result "
            << turn_ms << " ms, stop " << ms_since(t1) << " ms\n";
  RecordProperty("turn_ms", static_cast<int>(turn_ms));
}

TEST_F(RealAgent, PiStartsAnswersGetStateAndEndsATurn) {
  Peer peer = find_peer("pi", "pi");
  REQUIRE_PEER(peer, "Pi");
  LaunchRequest launch = launch_in_project(pi_instance(peer.program), "2", "stub/stub-model");

  EventLog log;
  const auto t0 = Clock::now();
  auto agent = launch_agent(launch, log.receiver.sender(), services);
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  const double spawn_ms = ms_since(t0);
  // Pi's RPC commands have no builders of their own yet; these are its documented forms.
  (*agent)->send(R"({"type":"get_state","id":"quorline-code-1"})");
  (*agent)->send(R"({"type":"get_available_thinking_levels","id":"quorline-code-2"})");
  auto state_reply = [](const json::Value& v) {
    return text_of(v, "type") == "response" && text_of(v, "id") == "quorline-code-1";
  };
  ASSERT_TRUE(log.pump_until([&] { return find_json(log, state_reply) || log.exited(); }, 60000));
  const auto* state = find_json(log, state_reply);
  ASSERT_NE(state, nullptr) << ::testing::PrintToString(log.lines());
  EXPECT_EQ((*state)["success"], true);
  EXPECT_EQ(text_of((*state)["data"]["model"], "id"), "stub-model");
  const double state_ms = ms_since(t0);

  (*agent)->send(R"({"type":"prompt","message":"Say hello to the test.","id":"quorline-code-3"})");
  auto agent_end = [](const json::Value& v) { return text_of(v, "type") == "agent_end"; };
  ASSERT_TRUE(log.pump_until([&] { return find_json(log, agent_end) || log.exited(); }, 60000));
  ASSERT_NE(find_json(log, agent_end), nullptr) << ::testing::PrintToString(log.lines());
  EXPECT_NE(find_json(log, agent_end)->dump().find("Hello from the stub."), std::string::npos);
  const double turn_ms = ms_since(t0);

  bool saw_turn = false;
  for (const auto& r : stub->requests()) saw_turn |= text_of(r, "user") == "Say hello to the test.";
  EXPECT_TRUE(saw_turn);
  expect_nothing_left_the_machine();

  const pid_t pgid = (*agent)->pid();
  const auto t1 = Clock::now();
  agent->reset();
  EXPECT_TRUE(log.pump_until_exit());
  EXPECT_TRUE(group_gone(pgid));
  std::cout << "pi timings: spawn " << spawn_ms << " ms, get_state answered " << state_ms << " ms, agent_end "
            << turn_ms << " ms, stop " << ms_since(t1) << " ms\n";
  RecordProperty("turn_ms", static_cast<int>(turn_ms));
}

TEST_F(RealAgent, OneShotPromptsGoThroughStandardInput) {
  Peer claude = find_peer("claude", "claude");
  Peer pi = find_peer("pi", "pi");
  REQUIRE_PEER(claude, "Claude Rido");
  REQUIRE_PEER(pi, "Pi");
  // Longer than the kernel accepts for one command-line argument (128 KiB).
  const std::string long_prompt = "Name this conversation.\n" + std::string(200 * 1024, 'x');
  auto t0 = Clock::now();
  auto claude_reply = run_one_shot(claude_instance(claude.program), "haiku", ReasoningLevel::Low, long_prompt,
                                   services.environment, services.secrets);
  const double claude_ms = ms_since(t0);
  ASSERT_TRUE(claude_reply.has_value());
  EXPECT_NE(claude_reply->find("Hello from the stub."), std::string::npos);

  t0 = Clock::now();
  auto pi_reply = run_one_shot(pi_instance(pi.program), "stub/stub-model", std::nullopt, "Name this.",
                               services.environment, services.secrets);
  const double pi_ms = ms_since(t0);
  ASSERT_TRUE(pi_reply.has_value());
  EXPECT_NE(pi_reply->find("Hello from the stub."), std::string::npos);

  bool saw_long = false, saw_short = false;
  for (const auto& r : stub->requests()) {
    saw_long |= text_of(r, "user").size() == long_prompt.size();
    saw_short |= text_of(r, "user") == "Name this.";
  }
  EXPECT_TRUE(saw_long);
  EXPECT_TRUE(saw_short);
  expect_nothing_left_the_machine();
  std::cout << "one-shot timings: claude " << claude_ms << " ms, pi " << pi_ms << " ms\n";
}

}  // namespace
}  // namespace qc::agents
