// What one tool call reads as in the transcript, by name and input.
#include <gtest/gtest.h>

#include "json/json.h"
#include "timeline/tool_summary.h"

namespace qc {
namespace {

json::Value parse(std::string_view text) { return *json::read(text).value; }

TEST(ToolSummary, RulesByName) {
  const std::string long_command(250, 'x');
  const std::string long_detail = "{\"k\":\"" + std::string(170, 'y') + "\"}";
  struct Case {
    std::string name;
    std::string input;
    std::string text;
    ToolKind kind;
    std::string icon;
  } cases[] = {
      {"Bash", R"({"command":"make\nmake install"})", "make", ToolKind::Run, "icons/terminal.svg"},
      {"Bash", "{\"command\":\"" + long_command + "\"}", std::string(200, 'x'), ToolKind::Run, "icons/terminal.svg"},
      {"Bash", R"({"command":""})", "", ToolKind::Run, "icons/terminal.svg"},
      {"bash", R"({})", "Ran command", ToolKind::Run, "icons/terminal.svg"},
      {"Read", R"({"file_path":"/w/app/src/a.cpp"})", "Read src/a.cpp", ToolKind::Read, "icons/eye.svg"},
      {"read", R"({"path":"/elsewhere/b"})", "Read /elsewhere/b", ToolKind::Read, "icons/eye.svg"},
      {"Write", R"({"path":"/w/app/x"})", "x", ToolKind::Edit, "icons/square-pen.svg"},
      {"Write", R"({"content":"x"})", "Changed a file", ToolKind::Edit, "icons/square-pen.svg"},
      {"Grep", R"({"pattern":"TODO"})", "Searched for TODO", ToolKind::Search, "icons/search.svg"},
      {"LS", R"({"path":"/w/app/src"})", "Listed src", ToolKind::Search, "icons/search.svg"},
      {"Task", R"({"description":"Look around\nmore"})", "Look around\nmore", ToolKind::Other, "icons/bot.svg"},
      {"Monitor", R"({"command":"tail -f log"})", "tail -f log", ToolKind::Other, "icons/eye.svg"},
      {"WebFetch", R"({"url":"https://x.test/a"})", "https://x.test/a", ToolKind::Web, "icons/globe.svg"},
      {"WebSearch", R"({"query":"qt"})", "Web search: qt", ToolKind::Web, "icons/globe.svg"},
      {"KillShell", R"({})", "KillShell", ToolKind::Run, "icons/terminal.svg"},
      {"swarm", R"({"action":"send_message","label":"x"})", "Swarm: send message", ToolKind::Other, "icons/bot.svg"},
      {"swarm", R"({"action":"spawn","prompt":"fix it"})", "Spawn agent: fix it", ToolKind::Other, "icons/bot.svg"},
      {"swarm", R"({"action":""})", "Swarm", ToolKind::Other, "icons/bot.svg"},
      {"subagent", R"({"tasks":"one","chain":[1,2],"description":"d"})", "d", ToolKind::Other, "icons/bot.svg"},
      {"subagent", R"({"chain":[1]})", "1 subagents", ToolKind::Other, "icons/bot.svg"},
      {"mcp__tracker__create_issue", R"({})", "tracker: create issue", ToolKind::Other, "icons/hammer.svg"},
      {"mcp__solo", R"({})", "solo: ", ToolKind::Other, "icons/hammer.svg"},
      {"MCP__tracker__x", R"({})", "MCP__tracker__x", ToolKind::Other, "icons/wrench.svg"},
      {"TodoWrite", R"({"todos":[1,2,3]})", "TodoWrite 3 items", ToolKind::Other, "icons/wrench.svg"},
      {"ExitPlanMode", R"({"plan":"x"})", "ExitPlanMode Plan ready for review", ToolKind::Other, "icons/wrench.svg"},
      {"Skill", R"({"skill":"pdf"})", "Skill {\"skill\":\"pdf\"}", ToolKind::Other, "icons/wrench.svg"},
      {"Skill", R"({})", "Skill", ToolKind::Other, "icons/wrench.svg"},
      {"Skill", long_detail, "Skill " + long_detail.substr(0, 160) + "…", ToolKind::Other, "icons/wrench.svg"},
      {"Skill", R"("two\nlines")", "Skill \"two\\nlines\"", ToolKind::Other, "icons/wrench.svg"},
      // The program's own tools, under either prefix.
      {"mcp__quorline_code__device_list", R"({})", "Listed devices", ToolKind::Other, "icons/smartphone.svg"},
      {"device_close", R"({"platform":"ios","shutdown":true})", "Powered off an iOS Simulator", ToolKind::Other,
       "icons/smartphone.svg"},
      {"device_close", R"({"platform":"ios","shutdown":"true"})", "Closed an iOS Simulator", ToolKind::Other,
       "icons/smartphone.svg"},
      {"device_open", R"({})", "Opened a device", ToolKind::Other, "icons/smartphone.svg"},
      {"mcp__quorline-code__delegate_task", R"({"task":"Write tests\nnow"})", "Write tests", ToolKind::Other,
       "icons/bot.svg"},
      {"delegate_task", R"({})", "Subagent", ToolKind::Other, "icons/bot.svg"},
      {"task_cancel", R"({})", "Stopped a subagent", ToolKind::Other, "icons/bot.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.input);
    const ToolSummary s = tool_summary(c.name, parse(c.input), "/w/app");
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.icon, c.icon);
  }
}

TEST(ToolSummary, DetailCutsLinesAndLength) {
  // A JSON string holding line feeds is one line once written; a detail that is itself several
  // lines only comes from the todo and plan rules, so the cut is tried on the helpers directly.
  EXPECT_EQ(summary_line("first\r\nsecond"), "first");
  EXPECT_EQ(summary_line(std::string(201, 'a') + "\n"), std::string(200, 'a'));
  EXPECT_EQ(tool_detail("x", json::Value()), "");
  EXPECT_EQ(first_string_field(parse(R"({"a":1,"b":"","c":"x"})"), {"a", "b", "c"}), "");
  EXPECT_FALSE(first_string_field(parse("[1]"), {"a"}));
}

}  // namespace
}  // namespace qc
