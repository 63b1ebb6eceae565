// Pi's RPC events read into a thread by its protocol, the session as its host: responses to
// the thread's commands, notices, streamed content and tools, usage, the turn's end and the
// extensions' questions.

#include <gtest/gtest.h>

#include "session/support/session_fixture.h"

namespace qc {
namespace {

using test::parse;

class PiEvents : public test::SessionFixture {};

TEST_F(PiEvents, ResponsesToTheSessionsCommands) {
  struct Row {
    const char* event;
    std::optional<std::string> resume;
    std::vector<std::string> notices;
    SessionStatus status;
  };
  const Row rows[] = {
      {R"({"type":"response","command":"get_state","success":true,"data":{"sessionFile":"/s/f.jsonl","sessionId":"x",
          "model":{"provider":"stub","id":"m","contextWindow":1000},"thinkingLevel":"high"}})",
       "/s/f.jsonl",
       {},
       SessionStatus::Idle},
      {R"({"type":"response","command":"get_state","success":true,"data":{"sessionId":"abc"}})",
       "abc",
       {},
       SessionStatus::Idle},
      {R"({"type":"response","command":"get_state","success":true,"data":{"sessionFile":null,"sessionId":"abc"}})",
       std::nullopt,
       {},
       SessionStatus::Idle},
      {R"({"type":"response","command":"get_state","success":false,"error":"no state"})",
       "old",
       {"error: Pi couldn't get state: no state"},
       SessionStatus::Starting},
      {R"({"type":"response","command":"prompt","success":false})",
       "old",
       {"error: Pi couldn't prompt: unknown error"},
       SessionStatus::Idle},
      {R"({"type":"response","command":"prompt","success":true,"data":{"disposition":"handled"}})",
       "old",
       {},
       SessionStatus::Idle},
      // An older Pi without the levels query: no alarm, the model's levels stand in.
      {R"({"type":"response","command":"get_available_thinking_levels","success":false,
          "error":"Unknown command: get_available_thinking_levels"})",
       "old",
       {},
       SessionStatus::Starting},
      {R"({"type":"response","command":"get_available_thinking_levels","success":false,"error":"busy"})",
       "old",
       {"error: Pi couldn't get available thinking levels: busy"},
       SessionStatus::Starting},
  };
  for (const auto& row : rows) {
    auto s = make(Provider::Pi);
    s->status = SessionStatus::Starting;
    s->resume_id = "old";
    feed(*s, {row.event});
    EXPECT_EQ(s->resume_id, row.resume) << row.event;
    EXPECT_EQ(notices(*s), row.notices) << row.event;
    EXPECT_EQ(s->status, row.status) << row.event;
  }
  auto s = make(Provider::Pi);
  feed(
      *s,
      {rows[0].event,
       R"({"type":"response","command":"get_available_thinking_levels","success":true,"data":{"levels":["off",3,"high","ultra"]}})"});
  EXPECT_EQ(s->active_model, "stub/m");
  EXPECT_EQ(s->model, "stub/m");
  EXPECT_EQ(s->context_window, 1000u);
  EXPECT_EQ(s->reasoning, ReasoningChoice::of_level(ReasoningLevel::High));
  EXPECT_EQ(s->thinking_levels, (std::vector<ReasoningLevel>{ReasoningLevel::Off, ReasoningLevel::High}));
}

TEST_F(PiEvents, NoticesOfTheAgent) {
  const std::pair<const char*, const char*> rows[] = {
      {R"({"type":"extension_error","error":"bad ext"})", "error: A Pi extension failed: bad ext"},
      {R"({"type":"extension_error"})", "error: A Pi extension failed: unknown error"},
      {R"({"type":"auto_retry_start","attempt":2,"maxAttempts":3,"errorMessage":"overloaded"})",
       "Retrying (2/3) after: overloaded"},
      {R"({"type":"auto_retry_start","errorMessage":"x"})", "Retrying (1/1) after: x"},
      {R"({"type":"compaction_start"})", "Compacting the conversation to free up context."},
      {R"({"type":"message_end","message":{"role":"assistant","stopReason":"aborted"}})", "Interrupted."},
      {R"({"type":"message_end","message":{"role":"assistant","stopReason":"error","errorMessage":"quota"}})",
       "error: quota"},
      {R"({"type":"message_end","message":{"role":"assistant","stopReason":"error"}})",
       "error: The model returned an error."},
      {R"({"type":"extension_ui_request","id":"u1","method":"notify","message":"careful","notifyType":"error"})",
       "error: careful"},
      {R"({"type":"extension_ui_request","id":"u1","method":"notify","message":"fyi"})", "fyi"},
  };
  for (const auto& [event, notice] : rows) {
    auto s = make(Provider::Pi);
    feed(*s, {event});
    EXPECT_EQ(notices(*s), std::vector<std::string>{notice}) << event;
  }
  // Nothing for unknown kinds, non-string types, or an error after the user asked to stop.
  for (const char* event :
       {R"({"type":"no_such_event"})", R"({"type":5})", R"({"type":"extension_ui_request","method":"notify"})"}) {
    auto s = make(Provider::Pi);
    feed(*s, {event});
    EXPECT_TRUE(s->items.empty()) << event;
  }
  auto s = make(Provider::Pi);
  s->interrupt_requested = true;
  feed(*s, {R"({"type":"message_end","message":{"role":"assistant","stopReason":"error"}})"});
  EXPECT_TRUE(s->items.empty());
}

TEST_F(PiEvents, StreamedContentAndTools) {
  auto s = make(Provider::Pi);
  feed(
      *s,
      {R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","contentIndex":1,"delta":"a"}})",
       R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","contentIndex":1,"delta":"b"}})",
       R"({"type":"message_update","assistantMessageEvent":{"type":"toolcall_start","contentIndex":2,"id":"c1","toolName":"read"}})",
       R"({"type":"message_update","assistantMessageEvent":{"type":"toolcall_delta","contentIndex":2,"delta":"{\"p\":"}})",
       R"({"type":"message_update","assistantMessageEvent":{"type":"toolcall_end","contentIndex":2,"toolCall":{"id":"c1","arguments":{"p":1}}}})",
       R"({"type":"tool_execution_start","toolCallId":"c1","toolName":"read"})",
       R"({"type":"tool_execution_start","toolCallId":"","toolName":"x"})",
       R"({"type":"tool_execution_start","toolCallId":"","toolName":"x"})",
       R"({"type":"tool_execution_end","toolCallId":"nope","result":{"content":"x"}})",
       R"({"type":"tool_execution_end","toolCallId":"c1","isError":true,"result":{"content":[{"type":"text","text":"no file"},{"type":"image"}]}})"});
  ASSERT_EQ(s->items.size(), 4u);  // one text, one tool for c1, two for the empty ids
  EXPECT_EQ(s->items[0].as<item::Assistant>()->text, "ab");
  const auto& tool = *s->items[1].as<item::Tool>();
  EXPECT_EQ(tool.partial_input, "{\"p\":");
  EXPECT_EQ(tool.input, parse(R"({"p":1})"));
  EXPECT_EQ(tool.state, ToolState::Error);
  EXPECT_EQ(tool.result, "no file\n[image]");
  EXPECT_EQ(s->items[2].as<item::Tool>()->state, ToolState::Running);
}

TEST_F(PiEvents, ACallNamedOnlyAtItsEndKeepsOneItem) {
  // The 0.74 line's toolcall_start carries no id; toolcall_end names the call.
  auto s = make(Provider::Pi);
  feed(
      *s,
      {R"({"type":"message_update","assistantMessageEvent":{"type":"toolcall_start","contentIndex":0}})",
       R"({"type":"message_update","assistantMessageEvent":{"type":"toolcall_end","contentIndex":0,"toolCall":{"id":"c7","name":"bash","arguments":{"command":"ls"}}}})",
       R"({"type":"tool_execution_start","toolCallId":"c7","toolName":"bash"})",
       R"({"type":"tool_execution_end","toolCallId":"c7","result":{"content":"out"}})"});
  ASSERT_EQ(s->items.size(), 1u);
  const auto& tool = *s->items[0].as<item::Tool>();
  EXPECT_EQ(tool.id, "c7");
  EXPECT_EQ(tool.name, "bash");
  EXPECT_EQ(tool.result, "out");
  EXPECT_EQ(tool.state, ToolState::Done);
}

TEST_F(PiEvents, UsageCostAndContext) {
  auto s = make(Provider::Pi);
  s->context_tokens = 7;
  feed(*s, {R"({"type":"message_end","message":{"role":"assistant","usage":{"input":0,"output":0}}})"});
  EXPECT_EQ(s->context_tokens, 7u);  // all counts 0 leave it
  feed(
      *s,
      {R"({"type":"agent_start"})",
       R"({"type":"message_end","message":{"role":"assistant","usage":{"input":10,"cacheRead":5,"output":2,"cost":{"total":0.25}}}})",
       R"({"type":"message_end","message":{"role":"assistant","usage":{"input":12,"cost":{"total":1}}}})",
       R"({"type":"agent_settled"})"});
  EXPECT_EQ(s->context_tokens, 12u);
  EXPECT_DOUBLE_EQ(s->total_cost, 1.25);
  const auto* end = s->items.back().as<item::TurnEnd>();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->cost, 1.25);
  EXPECT_EQ(s->status, SessionStatus::Idle);
}

TEST_F(PiEvents, TurnEndClosesToolsAnswersQuestionsAndSendsTheNextQueued) {
  auto s = make(Provider::Pi);
  feed(*s, {R"({"type":"agent_start"})", R"({"type":"tool_execution_start","toolCallId":"c1","toolName":"bash"})",
            R"({"type":"extension_ui_request","id":"q1","method":"select","options":["a",1,"b"]})"});
  s->queue = {{"first", {}}, {"second", {}}};
  feed(*s, {R"({"type":"agent_settled"})"});
  EXPECT_EQ(s->items[0].as<item::Tool>()->result, "The turn ended before the tool finished.");
  EXPECT_EQ(s->items[1].as<item::Question>()->answer, "No answer");
  EXPECT_EQ(s->items[1].as<item::Question>()->title, "Choose");
  EXPECT_EQ(s->items[1].as<item::Question>()->options, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(s->queue.size(), 1u);
  EXPECT_EQ(s->queue[0].text, "second");
  ASSERT_EQ(written->size(), 1u);
  EXPECT_EQ((*written)[0]["type"], "prompt");
  EXPECT_EQ((*written)[0]["message"], "first");
  EXPECT_FALSE((*written)[0].contains("streamingBehavior"));  // the turn had ended
  EXPECT_EQ(s->status, SessionStatus::Working);
}

TEST_F(PiEvents, ExtensionQuestionsGetTheirAnswers) {
  auto s = make(Provider::Pi);
  feed(*s, {R"({"type":"extension_ui_request","id":"c1","method":"confirm","title":"Delete?","message":"All of it"})",
            R"({"type":"extension_ui_request","id":"s1","method":"select","title":"Pick","options":["x","y"]})",
            R"({"type":"extension_ui_request","id":"i1","method":"input"})"});
  s->choose_question_option(0, 1);
  s->choose_question_option(0, 0);  // answered already: nothing more
  s->choose_question_option(1, 2);  // no such option
  s->choose_question_option(1, 1);
  ASSERT_EQ(written->size(), 3u);
  EXPECT_EQ((*written)[0], parse(R"({"type":"extension_ui_response","id":"i1","cancelled":true})"));
  EXPECT_EQ((*written)[1], parse(R"({"type":"extension_ui_response","id":"c1","confirmed":false})"));
  EXPECT_EQ((*written)[2], parse(R"({"type":"extension_ui_response","id":"s1","value":"y"})"));
  EXPECT_EQ(s->items[0].as<item::Question>()->answer, "No");
  EXPECT_EQ(notices(*s), std::vector<std::string>{"A Pi extension asked for text (); that isn't supported here yet."});
}

}  // namespace
}  // namespace qc
