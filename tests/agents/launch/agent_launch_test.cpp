#include "agents/launch/agent_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "agents/launch/event_pump.h"
#include "support/temp_tree.h"

using namespace std::chrono_literals;

namespace qc::agents {
namespace {

using test::EventLog;
using test::TempTree;
using Words = std::vector<std::string>;

LaunchServices bare_services() {
  LaunchServices s;
  s.secrets = [] { return std::map<std::string, std::string>{}; };
  s.environment = process::Environment();
  s.environment.set("PATH", "/usr/bin:/bin");
  s.environment.set("HOME", "/home/u");
  return s;
}

LaunchServices with_mcp(std::vector<std::string>* registered = nullptr) {
  auto s = bare_services();
  s.set_mcp_thread_tools = [registered](const std::string& thread, const std::vector<std::string>& groups) {
    std::string entry = thread + ":";
    for (const auto& g : groups) entry += g == "delegation" ? "d" : g == "devices" ? "v" : "?";
    if (registered) registered->push_back(entry);
    return true;
  };
  s.mcp_endpoint_for_thread = [](const std::string&) {
    return std::optional<McpEndpoint>(McpEndpoint{"http://127.0.0.1:4711/mcp", "tok"});
  };
  return s;
}

LaunchRequest launch_for(Provider kind, std::string program) {
  LaunchRequest s;
  s.instance.kind = kind;
  s.instance.id = "inst";
  s.instance.binary = std::move(program);
  s.cwd = "/work/project";
  s.thread_id = "t1";
  return s;
}

const Words kClaudeFixed = {"-p",
                            "--input-format",
                            "stream-json",
                            "--output-format",
                            "stream-json",
                            "--verbose",
                            "--include-partial-messages",
                            "--permission-prompt-tool",
                            "stdio",
                            "--allow-dangerously-skip-permissions",
                            "--permission-mode"};

Words concat(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PlanLaunch, CommandLinesByKind) {
  struct Case {
    const char* name;
    LaunchRequest launch;
    LaunchServices services;
    Words args;
  };
  std::vector<Case> cases;
  {
    auto s = launch_for(Provider::Claude, "/opt/claude");
    s.model = "claude-sonnet-4-5";
    s.effort = ReasoningLevel::High;
    s.permission_mode = PermissionMode::Plan;
    s.instance.auto_compact = "400,000";
    s.instance.args = "--debug 'two words'";
    s.tool_groups = {"delegation"};
    cases.push_back({"claude full", s, with_mcp(),
                     concat(kClaudeFixed, {"plan", "--model", "claude-sonnet-4-5", "--effort", "high", "--settings",
                                           "{\"autoCompactWindow\":400000}", "--debug", "two words", "--mcp-config", "",
                                           "--allowedTools", "mcp__quorline-code"})});
  }
  {
    auto s = launch_for(Provider::Claude, "/opt/claude");
    s.resume = "sess-1";
    s.permission_mode = PermissionMode::BypassPermissions;
    cases.push_back(
        {"claude no tools", s, with_mcp(), concat(kClaudeFixed, {"bypassPermissions", "--resume", "sess-1"})});
  }
  {
    auto s = launch_for(Provider::Claude, "/opt/claude");
    s.tool_groups = {"delegation"};
    cases.push_back({"claude, server absent", s, bare_services(), concat(kClaudeFixed, {"default"})});
  }
  {
    auto s = launch_for(Provider::Pi, "/opt/pi");
    s.model = "openrouter/anthropic/claude";
    s.effort = ReasoningLevel::Minimal;
    s.resume = "/s/file.jsonl";
    s.instance.args = "--no-skills";
    cases.push_back({"pi full",
                     s,
                     bare_services(),
                     {"--mode", "rpc", "--provider", "openrouter", "--model", "anthropic/claude", "--thinking",
                      "minimal", "--session", "/s/file.jsonl", "--no-skills"}});
  }
  {
    auto s = launch_for(Provider::Pi, "/opt/pi");
    s.model = "no-slash";
    auto services = bare_services();
    services.pi_extension_path = [] { return std::optional<std::string>("/data/pi/quorline-code.js"); };
    cases.push_back(
        {"pi model without slash", s, services, {"--mode", "rpc", "--extension", "/data/pi/quorline-code.js"}});
  }
  {
    auto s = launch_for(Provider::Jcode, "/opt/jcode");
    s.model = "ignored";
    s.effort = ReasoningLevel::High;
    s.resume = "ignored";
    s.instance.args = "--verbose";
    s.additions.push_back({{}, std::string("P")});  // jcode takes it with its first message
    auto services = with_mcp();
    cases.push_back({"jcode", s, services, {"--verbose", "--no-update", "api", "--stdio"}});
  }
  {
    auto s = launch_for(Provider::Claude, "/opt/claude");
    s.additions.push_back({[](process::Environment& env) { env.set("AGENT_BROWSER_SESSION", "quorline-t1"); },
                           std::string("Use the browser.")});
    auto services = bare_services();
    cases.push_back({"claude browser", s, services,
                     concat(kClaudeFixed, {"default", "--append-system-prompt", "Use the browser."})});
  }
  for (auto& c : cases) {
    auto plan = plan_launch(c.launch, c.services);
    ASSERT_TRUE(plan.has_value()) << c.name;
    EXPECT_EQ(plan->command.args, c.args) << c.name;
    EXPECT_EQ(plan->command.cwd, "/work/project") << c.name;
    EXPECT_EQ(plan->command.program, c.launch.instance.binary) << c.name;
  }
}

TEST(PlanLaunch, McpWiringAndEnvironment) {
  std::vector<std::string> registered;
  auto claude = launch_for(Provider::Claude, "/opt/claude");
  // As the device module gives a project that allows device tools: the group, its folder first.
  claude.tool_groups = {"devices"};
  claude.additions.push_back({[](process::Environment& env) { prepend_device_bin_to_path(env, "/data/device/bin"); }, {}});
  auto services = with_mcp(&registered);
  auto plan = plan_launch(claude, services);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(registered, Words{"t1:v"});
  EXPECT_EQ(*plan->mcp_config,
            "{\"mcpServers\":{\"quorline-code\":{\"type\":\"http\",\"url\":\"http://127.0.0.1:4711/mcp\","
            "\"headers\":{\"Authorization\":\"Bearer tok\"},\"timeout\":3900000}}}");
  for (const auto& a : plan->command.args) EXPECT_EQ(a.find("tok"), std::string::npos) << a;
  EXPECT_EQ(plan->command.env.get("PATH"), "/data/device/bin:/usr/bin:/bin");

  // Pi gets the endpoint in two variables; without tools they are removed even when inherited.
  auto pi = launch_for(Provider::Pi, "/opt/pi");
  pi.tool_groups = {"delegation"};
  auto p = plan_launch(pi, with_mcp());
  EXPECT_EQ(p->command.env.get("QUORLINE_CODE_MCP_URL"), "http://127.0.0.1:4711/mcp");
  EXPECT_EQ(p->command.env.get("QUORLINE_CODE_MCP_TOKEN"), "tok");
  EXPECT_EQ(p->command.env.get("PATH"), "/opt:/usr/bin:/bin");
  pi.tool_groups.clear();
  auto inherited = with_mcp();
  inherited.environment.set("QUORLINE_CODE_MCP_URL", "stale");
  inherited.environment.set("QUORLINE_CODE_MCP_TOKEN", "stale");
  auto q = plan_launch(pi, inherited);
  EXPECT_FALSE(q->command.env.contains("QUORLINE_CODE_MCP_URL"));
  EXPECT_FALSE(q->command.env.contains("QUORLINE_CODE_MCP_TOKEN"));
}

TEST(AgentStdoutEvent, SortsLinesIntoJsonAndText) {
  EXPECT_FALSE(agent_stdout_event("   \t ").has_value());
  auto obj = agent_stdout_event("  {\"b\":1,\"a\":[2]}  ");
  ASSERT_EQ(obj->kind, AgentEvent::Kind::Json);
  EXPECT_EQ(obj->json.begin().key(), "b");  // key order kept
  auto words = agent_stdout_event("  plain words ");
  EXPECT_EQ(words->kind, AgentEvent::Kind::Line);
  EXPECT_EQ(words->line, "plain words");
  EXPECT_EQ(agent_stdout_event(std::string(128, '[') + std::string(128, ']'))->kind, AgentEvent::Kind::Json);
  // Far deeper nesting is a text line, not a crash, and only its start is kept.
  auto deep = agent_stdout_event(std::string(200000, '[') + std::string(200000, ']'));
  EXPECT_EQ(deep->kind, AgentEvent::Kind::Line);
  EXPECT_EQ(deep->line, std::string(kKeptLineBytes - 3, '[') + "\xE2\x80\xA6");
}

TEST(AgentStdoutEvent, AnObjectThatCannotBeReadIsToldAndAHugeNumberIsNull) {
  struct Case {
    std::string line;
    AgentEvent::Kind kind;
    std::string json_or_why;  // the value read, or the reason given
  };
  const std::vector<Case> cases = {
      {R"({"type":"result","total_cost_usd":1e400})", AgentEvent::Kind::Json, R"({"type":"result","total_cost_usd":null})"},
      {R"({"a":[-1E+999,2.5e3,"1e400"],"b":1e400})", AgentEvent::Kind::Json, R"({"a":[null,2500.0,"1e400"],"b":null})"},
      {R"({"s":"quote \" 1e400","n":-1e400})", AgentEvent::Kind::Json, R"({"s":"quote \" 1e400","n":null})"},
      {R"({"a":1} {"b":2})", AgentEvent::Kind::Unreadable,
       "Couldn't read a line of the agent's output: trailing characters at line 1 column 9"},
      {R"({"type":"assistant","message":)", AgentEvent::Kind::Unreadable,
       "Couldn't read a line of the agent's output: EOF while parsing a value at line 1 column 30"},
      {"{" + std::string(300, '[') + "}", AgentEvent::Kind::Unreadable,
       "Couldn't read a line of the agent's output: key must be a string at line 1 column 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto event = agent_stdout_event(c.line);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, c.kind);
    if (c.kind == AgentEvent::Kind::Json)
      EXPECT_EQ(json::write_compact(event->json), c.json_or_why);
    else
      EXPECT_EQ(event->line, c.json_or_why);
  }
  EXPECT_EQ(overlong_line_event(std::size_t{300} << 20).line,
            "Couldn't read a line of the agent's output: a line of 300 MiB is longer than 256 MiB and was left out");
}

std::string fake_agent(const TempTree& t, const std::string& body) {
  return t.file("bin/agent", 0755, "#!/bin/sh\n" + body + "\n");
}

LaunchRequest runnable(Provider kind, std::string program) {
  auto s = launch_for(kind, std::move(program));
  s.cwd = "/tmp";
  return s;
}

TEST(LaunchAgent, CarriesLinesJsonAndTheExitToTheSession) {
  TempTree t;
  auto launch = runnable(Provider::Jcode, fake_agent(t,
                                                     "read first; echo \"got $first\"; echo '  '; "
                                                     "echo ' {\"type\":\"x\"} '; echo oops >&2; echo '  ' >&2; "
                                                     "printf 'bad \\377\\n'; exit 3"));
  launch.cwd = t.root().string();
  EventLog log;
  auto agent = launch_agent(launch, log.receiver.sender(), bare_services());
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  EXPECT_TRUE((*agent)->send("{\"req\":\"hello\"}"));
  ASSERT_TRUE(log.pump_until_exit());
  ASSERT_GE(log.events.size(), 5u);
  EXPECT_EQ(log.events.back().exit_code, 3);
  auto lines = log.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "got {\"req\":\"hello\"}"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "oops"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "bad \xEF\xBF\xBD"), lines.end());
  int json = 0;
  for (const auto& e : log.events) json += e.kind == AgentEvent::Kind::Json;
  EXPECT_EQ(json, 1);
  EXPECT_LT(log.batches, static_cast<int>(log.events.size()) + 1);
}

std::size_t resident_kib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6));
  return 0;
}

// An agent that floods deltas while the UI thread is busy: the reader waits for the session
// instead of parsing the flood into memory, and every event still arrives.
TEST(LaunchAgent, AFloodWaitsForABusySessionAndArrivesWhole) {
  TempTree t;
  constexpr int kLines = 1000000;
  auto launch = runnable(Provider::Claude,
                         fake_agent(t, "yes '{\"type\":\"stream_event\",\"event\":{\"type\":\"content_block_delta\","
                                       "\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"more words \"}}}' "
                                       "| head -n " + std::to_string(kLines)));
  test::app();
  int json = 0;
  bool exited = false;
  AgentEventReceiver receiver([&](std::vector<AgentEvent>&& batch) {
    for (const auto& e : batch) {
      // Claude's text deltas come read by its backend's line reader.
      json += e.kind == AgentEvent::Kind::Json || e.kind == AgentEvent::Kind::Read;
      exited = exited || e.kind == AgentEvent::Kind::Exited;
    }
  });
  const std::size_t before = resident_kib();
  auto agent = launch_agent(launch, receiver.sender(), bare_services());
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the UI thread is busy elsewhere
  const std::size_t grown_mib = (resident_kib() - std::min(resident_kib(), before)) / 1024;
  EXPECT_LT(grown_mib, 64u);
  QTimer tick;
  tick.start(20);
  QElapsedTimer timer;
  timer.start();
  while (!exited && timer.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_TRUE(exited);
  EXPECT_EQ(json, kLines);
}

TEST(LaunchAgent, DroppingTheHandleKillsAndReportsNoCode) {
  TempTree t;
  auto launch = runnable(Provider::Pi, fake_agent(t, "echo ready; exec sleep 60"));
  EventLog log;
  auto agent = launch_agent(launch, log.receiver.sender(), bare_services());
  ASSERT_TRUE(agent.has_value());
  ASSERT_TRUE(log.pump_until([&] { return !log.lines().empty(); }));
  agent->reset();
  ASSERT_TRUE(log.pump_until_exit());
  EXPECT_EQ(log.events.back().exit_code, std::nullopt);
}

TEST(LaunchAgent, StartFailuresAreTexts) {
  EventLog log;
  auto launch = runnable(Provider::Claude, "/nonexistent/claude");
  auto agent = launch_agent(launch, log.receiver.sender(), bare_services());
  ASSERT_FALSE(agent.has_value());
  EXPECT_EQ(agent.error().text(), "failed to start /nonexistent/claude: No such file or directory");

  auto missing = runnable(Provider::Pi, "");
  auto services = bare_services();
  services.environment.set("PATH", "/nonexistent");
  services.environment.set("HOME", "/nonexistent");
  auto none = launch_agent(missing, log.receiver.sender(), services);
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error().text(), "could not find the `pi` CLI on PATH (set its path in Settings → Providers)");
}

TEST(LaunchAgent, ClaudeGetsTheMcpConfigurationInAPrivateFile) {
  TempTree t;
  // The fake agent prints its arguments and the file it was given.
  auto launch =
      runnable(Provider::Claude,
               fake_agent(t,
                          "for a; do echo \"arg:$a\"; done; "
                          "while [ $# -gt 0 ]; do [ \"$1\" = --mcp-config ] && cat \"$2\" && echo; shift; done; "
                          "exec sleep 60"));
  launch.tool_groups = {"delegation"};
  auto services = with_mcp();
  services.private_root = t.dir("run");
  EventLog log;
  auto agent = launch_agent(launch, log.receiver.sender(), services);
  ASSERT_TRUE(agent.has_value()) << agent.error().text();
  auto path = (*agent)->private_config_path();
  ASSERT_TRUE(path.has_value());
  ASSERT_TRUE(log.pump_until([&] {
    for (const auto& e : log.events)
      if (e.kind == AgentEvent::Kind::Json) return true;
    return false;
  }));
  struct stat file {
  }, dir{};
  ASSERT_EQ(stat(path->c_str(), &file), 0);
  ASSERT_EQ(stat(std::filesystem::path(*path).parent_path().c_str(), &dir), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
  const auto lines = log.lines();
  for (const auto& l : lines) EXPECT_EQ(l.find("tok"), std::string::npos) << l;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "arg:" + *path), lines.end());
  for (const auto& e : log.events) {
    if (e.kind == AgentEvent::Kind::Json) {
      EXPECT_EQ(e.json["mcpServers"]["quorline-code"]["headers"]["Authorization"], "Bearer tok");
    }
  }
  agent->reset();
  EXPECT_FALSE(std::filesystem::exists(*path));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(*path).parent_path()));
  ASSERT_TRUE(log.pump_until_exit());
}

TEST(LaunchAgent, EventsStopQuietlyWhenTheSessionIsGone) {
  TempTree t;
  auto launch = runnable(Provider::Pi, fake_agent(t, "while true; do echo line; done"));
  auto log = std::make_unique<EventLog>();
  auto agent = launch_agent(launch, log->receiver.sender(), bare_services());
  ASSERT_TRUE(agent.has_value());
  log->pump_until([&] { return log->events.size() > 100; });
  log.reset();  // the receiver goes first; the reader stops at its next send
  std::this_thread::sleep_for(50ms);
  agent->reset();
}

}  // namespace
}  // namespace qc::agents
