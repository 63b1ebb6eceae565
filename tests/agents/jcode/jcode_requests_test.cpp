// Golden bytes of every request the workbench writes to jcode.

#include <gtest/gtest.h>

#include "agents/jcode/jcode_requests.h"

namespace qc::jcode {
namespace {

std::string compact(const json::Value& v) { return json::write_compact(v); }

TEST(JcodeRequests, GoldenBodiesAndLabels) {
  const std::vector<AgentImage> one_png{{"image/png", "iVBORw=="}};
  struct Row {
    Request request;
    const char* body;
    const char* label;
    bool scoped;
  };
  const Row rows[] = {
      {hello(), R"({"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6"})", "connect", false},
      {attach_session("s-1"), R"({"req":"attach_session","session_id":"s-1"})", "attach", false},
      {create_session("/home/u/proj"), R"({"req":"create_session","working_dir":"/home/u/proj"})", "start a session",
       false},
      {configure_tools(json::Value::parse(R"({"disabled":["swarm"]})")),
       R"({"req":"configure_tools","tools":{"disabled":["swarm"]}})", "set up the app's tools", true},
      {set_model("gpt-5"), R"({"req":"set_model","model":"gpt-5"})", "switch models", true},
      {*set_reasoning_effort(ReasoningChoice::of_level(ReasoningLevel::Low)),
       R"({"req":"set_reasoning_effort","effort":"low"})", "change the reasoning effort", true},
      {*set_reasoning_effort(ReasoningChoice::ultracode()), R"({"req":"set_reasoning_effort","effort":"xhigh"})",
       "change the reasoning effort", true},
      {send_message("hi", {}, std::nullopt), R"({"req":"send_message","content":"hi","images":[]})", "send the message",
       true},
      {send_message("see", one_png, std::string("remember")),
       R"({"req":"send_message","content":"see","images":[["image/png","iVBORw=="]],"system_reminder":"remember"})",
       "send the message", true},
      {soft_interrupt("also this", {}), R"({"req":"soft_interrupt","content":"also this","images":[]})",
       "steer the turn", true},
      {cancel(), R"({"req":"cancel"})", "stop the turn", true},
      {list_sessions(), R"({"req":"list_sessions","limit":200})", "list the swarm's agents", false},
      {peek_session("agent-2"), R"({"req":"peek_session","session_id":"agent-2","limit":4})",
       "read a swarm agent's progress", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(compact(row.request.body), row.body);
    EXPECT_EQ(row.request.label, row.label);
    EXPECT_EQ(row.request.session_scoped, row.scoped);
  }
  EXPECT_FALSE(set_reasoning_effort(ReasoningChoice::default_choice()));
  EXPECT_FALSE(set_reasoning_effort(ReasoningChoice::ultrathink()));
}

TEST(JcodeRequests, ToolResults) {
  auto ok =
      tool_result("call-1", ToolOutcome::success(json::Value::parse(R"({"status":"done","items":[1,{}],"e":[]})")));
  EXPECT_EQ(
      compact(ok.body),
      R"({"req":"tool_result","call_id":"call-1",)"
      R"("output":"{\n  \"status\": \"done\",\n  \"items\": [\n    1,\n    {}\n  ],\n  \"e\": []\n}","error":null})");
  EXPECT_EQ(ok.label, "answer a tool call");
  auto failed = tool_result("call-2", ToolOutcome::failure("No device is open."));
  EXPECT_EQ(compact(failed.body),
            R"({"req":"tool_result","call_id":"call-2","output":"","error":"No device is open."})");
}

TEST(JcodeRequests, EnvelopeAndCancelClientOrder) {
  EXPECT_EQ(compact(envelope(hello().body, std::nullopt, 1)),
            R"({"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6","v":1,"id":1})");
  EXPECT_EQ(compact(envelope(set_model("m").body, "sess", 12)),
            R"({"req":"set_model","model":"m","session_id":"sess","v":1,"id":12})");

  auto requests = cancel_client_requests("swarm-7");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(compact(requests[0]),
            R"({"v":1,"id":1,"req":"hello","min_version":1,"max_version":1,"client":"quorline-code/0.1.6"})");
  EXPECT_EQ(compact(requests[1]), R"({"v":1,"id":2,"req":"attach_session","session_id":"swarm-7"})");
  EXPECT_EQ(compact(requests[2]), R"({"v":1,"id":3,"req":"cancel","session_id":"swarm-7"})");
}

TEST(JcodeRequests, SystemReminderAndErrorTexts) {
  EXPECT_EQ(system_reminder("", ""), std::nullopt);
  EXPECT_EQ(system_reminder("Subagents", ""), "Subagents");
  EXPECT_EQ(system_reminder("", "Browser"), "Browser");
  EXPECT_EQ(system_reminder("Subagents\n\nDevices", "Browser"), "Subagents\n\nDevices\n\nBrowser");
  EXPECT_EQ(error_notice_text(std::string("stop the turn"), "no turn"), "jcode couldn't stop the turn: no turn");
  EXPECT_EQ(error_notice_text(std::nullopt, "bad request"), "jcode: bad request");
}

}  // namespace
}  // namespace qc::jcode
