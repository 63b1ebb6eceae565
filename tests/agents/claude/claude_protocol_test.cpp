// Claude Rido's stream-json read into a thread by its protocol, the session as its host: results
// and cost, rate limits, streamed replies, control requests and responses, tasks.

#include <gtest/gtest.h>

#include "records/record_time.h"
#include "session/support/session_fixture.h"

namespace qc {
namespace {

using test::parse;

class ClaudeEvents : public test::SessionFixture {};

std::string result_line(std::optional<double> cost) {
  std::string line = R"({"type":"result","subtype":"success","is_error":false,"duration_ms":5)";
  if (cost) line += ",\"total_cost_usd\":" + std::to_string(*cost);
  return line + "}";
}

TEST_F(ClaudeEvents, CostSequences) {
  struct Row {
    const char* name;
    std::vector<std::optional<double>> reported;
    std::vector<std::optional<double>> turn_costs;
    double total;
  };
  const Row rows[] = {
      {"cumulative", {0.5, 0.75}, {0.5, 0.25}, 0.75},
      {"unchanged figure costs 0", {0.5, 0.5}, {0.5, 0.0}, 0.5},
      {"no figure, no cost", {std::nullopt, 0.2}, {std::nullopt, 0.2}, 0.2},
      // The count started again inside one process: the new figure is that turn's cost.
      {"drop inside one process", {0.5, 0.75, 0.1, 0.3}, {0.5, 0.25, 0.1, 0.2}, 1.05},
      // A negative figure is no figure: it is neither a cost nor the base of the next one.
      {"negative figure", {0.5, -1e308, 0.75}, {0.5, std::nullopt, 0.25}, 0.75},
      {"negative first", {-0.5, 0.2}, {std::nullopt, 0.2}, 0.2},
  };
  for (const auto& row : rows) {
    auto s = make(Provider::Claude);
    for (const auto& cost : row.reported) feed(*s, {result_line(cost)});
    std::vector<std::optional<double>> costs;
    for (const auto& i : s->items)
      if (const auto* end = i.as<item::TurnEnd>()) costs.push_back(end->cost);
    ASSERT_EQ(costs.size(), row.turn_costs.size()) << row.name;
    for (std::size_t i = 0; i < costs.size(); ++i) {
      ASSERT_EQ(costs[i].has_value(), row.turn_costs[i].has_value()) << row.name << " turn " << i;
      if (costs[i]) {
        EXPECT_NEAR(*costs[i], *row.turn_costs[i], 1e-9) << row.name << " turn " << i;
      }
    }
    EXPECT_NEAR(s->total_cost, row.total, 1e-9) << row.name;
  }
}

TEST_F(ClaudeEvents, ResultNoticesAndDuration) {
  struct Row {
    const char* line;
    bool interrupted;
    std::vector<std::string> notices;
  };
  const Row rows[] = {
      {R"({"type":"result","subtype":"success","is_error":false})", false, {}},
      {R"({"type":"result","subtype":"success","is_error":true,"result":"API Error: 529"})",
       false,
       {"error: API Error: 529"}},
      {R"({"type":"result","subtype":"error_max_turns"})", false, {"error: error max turns"}},
      {R"({"type":"result","subtype":"error_during_execution","is_error":true})", true, {}},
  };
  for (const auto& row : rows) {
    auto s = make(Provider::Claude);
    s->status = SessionStatus::Working;
    s->interrupt_requested = row.interrupted;
    feed(*s, {row.line});
    EXPECT_EQ(notices(*s), row.notices) << row.line;
    EXPECT_FALSE(s->interrupt_requested);
    EXPECT_EQ(s->status, SessionStatus::Idle);
    ASSERT_TRUE(s->items.back().is<item::TurnEnd>());
    EXPECT_EQ(s->items.back().as<item::TurnEnd>()->duration_ms, 0u) << "no turn start, no duration";
  }
}

TEST_F(ClaudeEvents, RateLimitTimesInSecondsAndMilliseconds) {
  const std::uint64_t latest = millis_since_epoch(std::chrono::system_clock::time_point::max());
  struct Row {
    const char* info;
    std::optional<std::uint64_t> resets;
  };
  const Row rows[] = {
      {R"({"status":"rejected","resetsAt":1700000000000})", 1700000000000},
      {R"({"status":"rejected","resetsAt":1700000000})", 1700000000000},
      {R"({"status":"rejected","resetsAt":1700000000.5})", 1700000000500},
      {R"({"status":"rejected","resetsAt":-5})", 0},
      {R"({"status":"rejected"})", std::nullopt},
      {R"({"status":"allowed","resetsAt":1700000000})", std::nullopt},
      {R"({"status":"allowed_warning","resetsAt":1})", 42},  // unknown status: left as it was
      // Far-future figures stop at the last instant the clock can show.
      {R"({"status":"rejected","resetsAt":18446744073709551615})", latest},
      {R"({"status":"rejected","resetsAt":1e300})", latest},
  };
  for (const auto& row : rows) {
    auto s = make(Provider::Claude);
    s->limit_resets = 42;
    feed(*s, {std::string(R"({"type":"rate_limit_event","rate_limit_info":)") + row.info + "}"});
    EXPECT_EQ(s->limit_resets, row.resets) << row.info;
  }
}

TEST_F(ClaudeEvents, ATurnEndingBeforeTheLimitResetsSchedulesTheThread) {
  limited = {true, true};
  auto s = make(Provider::Claude);
  const std::uint64_t reset = now_millis() + 3'600'000;
  s->limit_resets = reset;
  feed(*s, {R"({"type":"result","subtype":"success"})"});
  EXPECT_EQ(s->resume_at, reset + 60'000);
  EXPECT_EQ(s->snoozed_until, reset);

  auto past = make(Provider::Claude);
  past->limit_resets = 1000;
  feed(*past, {R"({"type":"result","subtype":"success"})"});
  EXPECT_FALSE(past->resume_at);
  EXPECT_FALSE(past->snoozed_until);
}

TEST_F(ClaudeEvents, UnsupportedControlRequestsAreRefused) {
  auto s = make(Provider::Claude);
  feed(*s, {R"({"type":"control_request","request_id":"r7","request":{"subtype":"hook_callback"}})",
            R"({"type":"control_request","request":{"subtype":"mcp_message"}})"});
  ASSERT_EQ(written->size(), 2u);
  EXPECT_EQ(
      json::write_compact((*written)[0]),
      R"({"type":"control_response","response":{"subtype":"error","request_id":"r7","error":"Unsupported control request"}})");
  EXPECT_EQ((*written)[1]["response"]["request_id"], "");
  auto idle = make(Provider::Claude, /*with_agent=*/false);
  feed(*idle, {R"({"type":"control_request","request_id":"r7","request":{"subtype":"x"}})"});
  EXPECT_TRUE(idle->items.empty());
}

TEST_F(ClaudeEvents, ControlResponsesMatchTheSessionsRequests) {
  auto s = make(Provider::Claude);
  s->status = SessionStatus::Starting;
  test::claude_protocol(*s).send_control_request(claude::ControlKind::Initialize, parse(R"({"subtype":"initialize"})"));
  test::claude_protocol(*s).send_control_request(claude::ControlKind::SetModel,
                                                 parse(R"({"subtype":"set_model","model":"x"})"));
  feed(
      *s,
      {R"({"type":"control_response","response":{"subtype":"error","request_id":"quorline-code-2","error":"no such model"}})",
       R"({"type":"control_response","response":{"subtype":"error","request_id":"quorline-code-2","error":"again"}})",
       R"({"type":"control_response","response":{"subtype":"success","request_id":"quorline-code-1","response":{"current_permission_mode":"plan"}}})"});
  EXPECT_EQ(notices(*s), std::vector<std::string>{"error: Failed to switch model: no such model"});
  EXPECT_EQ(s->permission_mode, PermissionMode::Plan);
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_EQ(test::claude_protocol(*s).controls.pending_count(), 0u);

  auto t = make(Provider::Claude);
  t->status = SessionStatus::Starting;
  test::claude_protocol(*t).send_control_request(claude::ControlKind::Initialize, parse(R"({"subtype":"initialize"})"));
  feed(*t, {R"({"type":"control_response","response":{"subtype":"error","request_id":"quorline-code-1"}})"});
  EXPECT_EQ(notices(*t), std::vector<std::string>{"error: Failed to start Claude Rido: unknown error"});
  EXPECT_EQ(t->status, SessionStatus::Starting);
}

TEST_F(ClaudeEvents, StreamedReplyIsShownOnceAndTheFinalMessageFixesToolInput) {
  auto s = make(Provider::Claude);
  feed(
      *s,
      {R"({"type":"stream_event","event":{"type":"message_start","message":{"id":"m1"}}})",
       R"({"type":"stream_event","event":{"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}}})",
       R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hel"}}})",
       R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"lo"}}})",
       R"({"type":"stream_event","event":{"type":"content_block_stop","index":0}})",
       R"({"type":"stream_event","event":{"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"t1","name":"Bash"}}})",
       R"({"type":"stream_event","event":{"type":"content_block_delta","index":1,"delta":{"type":"input_json_delta","partial_json":"{\"command\":"}}})",
       R"({"type":"stream_event","event":{"type":"content_block_delta","index":1,"delta":{"type":"input_json_delta","partial_json":"\"ls\"}"}}})",
       R"({"type":"stream_event","event":{"type":"content_block_stop","index":1}})",
       R"({"type":"stream_event","event":{"type":"content_block_delta","index":7,"delta":{"type":"text_delta","text":"lost"}}})",
       R"({"type":"stream_event","event":{"type":"message_stop"}})",
       R"({"type":"assistant","message":{"id":"m1","content":[{"type":"text","text":"Hello"},{"type":"tool_use","id":"t1","name":"Bash","input":{"command":"ls -la"}}]}})"});
  ASSERT_EQ(s->items.size(), 2u);
  EXPECT_EQ(s->items[0].as<item::Assistant>()->text, "Hello");
  EXPECT_EQ(s->items[1].as<item::Tool>()->input, parse(R"({"command":"ls -la"})"));
  EXPECT_EQ(s->items[1].as<item::Tool>()->partial_input, R"({"command":"ls"})");
}

TEST_F(ClaudeEvents, ResumeIdComesFromTheThreadsOwnMessagesOnly) {
  auto s = make(Provider::Claude);
  feed(*s, {R"({"type":"system","subtype":"init","session_id":"main","model":"opus"})",
            R"({"type":"assistant","session_id":"sub","parent_tool_use_id":"t1","message":{"content":[]}})",
            R"({"type":"user","session_id":"sub","parent_tool_use_id":"t1","message":{"content":"x"}})"});
  EXPECT_EQ(s->resume_id, "main");
  EXPECT_EQ(s->active_model, "opus");
  EXPECT_EQ(s->status, SessionStatus::Working);  // init while idle begins a turn
}

TEST_F(ClaudeEvents, ToolResultsAndInterruptions) {
  auto s = make(Provider::Claude);
  feed(
      *s,
      {R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"t1","name":"Bash","input":{}}]}})",
       R"({"type":"control_request","request_id":"p1","request":{"subtype":"can_use_tool","tool_name":"Bash","tool_use_id":"t1","input":{}}})",
       R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t1","is_error":true,"content":"denied"},
                {"type":"tool_result","tool_use_id":"nobody","content":"x"}]}})",
       R"({"type":"user","message":{"content":"[Request interrupted by user]"}})",
       R"({"type":"user","message":{"content":"[Request"}})"});
  const auto& tool = *s->items[0].as<item::Tool>();
  EXPECT_EQ(tool.state, ToolState::Error);
  EXPECT_EQ(tool.result, "denied");
  EXPECT_EQ(tool.permission->permission, PermissionState::Cancelled);
  EXPECT_EQ(notices(*s), std::vector<std::string>{"Interrupted."});
}

TEST_F(ClaudeEvents, SystemMessagesAndTasks) {
  auto s = make(Provider::Claude);
  s->status = SessionStatus::Working;
  feed(
      *s,
      {R"({"type":"system","subtype":"status","permissionMode":"plan"})",
       R"({"type":"system","subtype":"hook","permissionMode":"nonsense"})",
       R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"t1","name":"Task","input":{}}]}})",
       R"({"type":"system","subtype":"task_started","task_id":"k1","tool_use_id":"t1","is_backgrounded":true})",
       R"({"type":"system","subtype":"background_tasks_changed","tasks":[{"task_id":"k1","description":"sub"},{"x":1}]})",
       R"({"type":"system","subtype":"task_progress","tool_use_id":"t1","usage":{"tool_uses":3,"total_tokens":99},"last_tool_name":"Read","summary":"  reading  "})",
       R"({"type":"system","subtype":"task_notification","task_id":"k1","tool_use_id":"t1","status":"completed"})",
       R"({"type":"system","subtype":"task_notification","task_id":"k9","status":"completed"})"});
  EXPECT_EQ(s->permission_mode, PermissionMode::Plan);
  const auto& tool = *s->items[0].as<item::Tool>();
  EXPECT_EQ(tool.background, TaskStatus::Completed);
  ASSERT_TRUE(tool.background_task_id);
  EXPECT_EQ(*tool.background_task_id, "k1");
  EXPECT_EQ(tool.subagent_tool_count, 3u);
  ASSERT_TRUE(tool.subagent);
  EXPECT_EQ(tool.subagent->tokens, 99u);
  EXPECT_EQ(tool.subagent->summary, "reading");
  EXPECT_TRUE(tool.subagent->finished);
  EXPECT_TRUE(s->background_tasks.empty());
  EXPECT_TRUE(test::claude_protocol(*s).tasks.empty());
  ASSERT_EQ(s->items.size(), 2u);  // one task event: the unknown task adds none
  EXPECT_EQ(s->items[1].as<item::TaskEvent>()->summary, "A background task finished.");
}

}  // namespace
}  // namespace qc
