#pragma once
// Two turns of a real agent program against the stub model server, whose replies carry the
// scripted usage below; the program's own configuration folder then holds its session log.
// Shared by the real-peer tests and the usage benchmark, which replicates those logs.
#include <optional>
#include <string>

#include "agents/claude/claude_messages.h"
#include "agents/launch/agent_launch.h"
#include "agents/launch/event_pump.h"
#include "support/stub_agents.h"
#include "support/stub_model_server.h"
#include "support/temp_tree.h"

namespace qc::usage::test {

using agents::test::EventLog;

// How many of the agent's JSON events so far have this "type".
inline int count_events(const EventLog& log, const char* type) {
  int n = 0;
  for (const auto& e : log.events)
    if (e.kind == agents::AgentEvent::Kind::Json && e.json.is_object() && e.json.value("type", "") == type) ++n;
  return n;
}

// Two turns, each answered with a thinking and a text block (which Claude Rido logs as a line
// each), with usage of their own.
inline std::string write_usage_script(agents::test::TempTree& tree) {
  return tree.file("script.json", 0644, R"({
    "usage": {"input": 7, "output": 3, "cache_write": 0, "cache_read": 0},
    "rules": [
      {"marker": "First question", "steps": [{"thinking": "Thinking it over.", "text": "First answer.",
        "usage": {"input": 120, "output": 45, "cache_write": 300, "cache_read": 2000}}]},
      {"marker": "Second question", "steps": [{"thinking": "Again.", "text": "Second answer.",
        "usage": {"input": 80, "output": 61, "cache_write": 0, "cache_read": 2300}}]}
    ]})");
}

inline agents::LaunchServices stub_launch_services(agents::test::TempTree& tree) {
  agents::LaunchServices services;
  services.environment = process::Environment();
  services.environment.set("HOME", tree.dir("home"));
  services.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
  services.environment.set("TMPDIR", tree.dir("tmp"));
  services.environment.set("LANG", "C.UTF-8");
  services.private_root = tree.dir("run");
  return services;
}

inline agents::LaunchRequest stub_launch(agents::test::TempTree& tree, ProviderInstance instance, std::string model) {
  agents::LaunchRequest l;
  l.instance = std::move(instance);
  l.cwd = tree.dir("project");
  l.thread_id = "1";
  l.model = std::move(model);
  return l;
}

inline constexpr const char* kClaudeUsageModel = "claude-sonnet-4-5-20250929";

// The instance Claude Rido ran as, or the reason it did not finish both turns.
inline std::optional<std::string> claude_turns(agents::test::TempTree& tree, const agents::test::StubModelServer& stub,
                                               agents::LaunchServices services, const std::string& program,
                                               ProviderInstance& instance) {
  services.secrets = ::qc::test::stub_secrets("claude-test");
  instance = ::qc::test::stub_claude(tree, program, stub.url());
  EventLog log;
  auto agent = agents::launch_agent(stub_launch(tree, instance, kClaudeUsageModel), log.receiver.sender(), services);
  if (!agent) return agent.error().text();
  ::qc::claude::send_user_message(**agent, ::qc::claude::content_blocks("First question", {}));
  if (!log.pump_until([&] { return count_events(log, "result") >= 1 || log.exited(); }, 60000) ||
      count_events(log, "result") < 1)
    return "no answer to the first turn";
  ::qc::claude::send_user_message(**agent, ::qc::claude::content_blocks("Second question", {}));
  if (!log.pump_until([&] { return count_events(log, "result") >= 2 || log.exited(); }, 60000) ||
      count_events(log, "result") < 2)
    return "no answer to the second turn";
  return std::nullopt;
}

// The same for Pi on its priced stub model ("stub/stub-model").
inline std::optional<std::string> pi_turns(agents::test::TempTree& tree, const agents::test::StubModelServer& stub,
                                           agents::LaunchServices services, const std::string& program,
                                           ProviderInstance& instance) {
  services.secrets = ::qc::test::stub_secrets("pi-test");
  instance = ::qc::test::stub_pi(tree, program, stub.url(), true);
  EventLog log;
  auto agent = agents::launch_agent(stub_launch(tree, instance, "stub/stub-model"), log.receiver.sender(), services);
  if (!agent) return agent.error().text();
  (*agent)->send(R"({"type":"prompt","message":"First question","id":"q1"})");
  if (!log.pump_until([&] { return count_events(log, "agent_end") >= 1 || log.exited(); }, 60000) ||
      count_events(log, "agent_end") < 1)
    return "no answer to the first turn";
  (*agent)->send(R"({"type":"prompt","message":"Second question","id":"q2"})");
  if (!log.pump_until([&] { return count_events(log, "agent_end") >= 2 || log.exited(); }, 60000) ||
      count_events(log, "agent_end") < 2)
    return "no answer to the second turn";
  return std::nullopt;
}

}  // namespace qc::usage::test
