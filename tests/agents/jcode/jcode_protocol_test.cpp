// jcode's stdio events and replies read into a thread by its protocol, the session as its host.

#include <gtest/gtest.h>

#include "session/support/session_fixture.h"

namespace qc {
namespace {

using test::parse;

class JcodeEvents : public test::SessionFixture {
 protected:
  // A session whose jcode session "own" is attached, the requests it wrote so far forgotten.
  std::unique_ptr<Session> attached() {
    auto s = make(Provider::Jcode);
    test::jcode_protocol(*s).session = "own";
    return s;
  }
  std::vector<std::string> reqs() const {
    std::vector<std::string> out;
    for (const auto& line : *written) out.push_back(line.value("req", std::string("?")));
    return out;
  }
};

TEST_F(JcodeEvents, AnAnswerConsumesItsRequestAndErrorsNameIt) {
  struct Row {
    const char* label;
    const char* message;
    std::vector<std::string> notices;
  };
  const Row rows[] = {
      {"switch models", "no such model", {"error: jcode couldn't switch models: no such model"}},
      {"stop the turn", "idle", {"error: jcode couldn't stop the turn: idle"}},
      {"list the swarm's agents", "boom", {}},
      {"read a swarm agent's progress", "boom", {}},
      {"set up the app's tools", "session is busy", {}},
  };
  for (const auto& row : rows) {
    auto s = attached();
    test::jcode_protocol(*s).requests[7] = row.label;
    const std::string answer = std::string(R"({"reply_to":7,"ev":"error","message":")") + row.message + "\"}";
    feed(*s, {answer});
    EXPECT_EQ(notices(*s), row.notices) << row.label;
    EXPECT_TRUE(test::jcode_protocol(*s).requests.empty()) << row.label;
  }
  // No request (or one no longer pending): the plain form.
  auto s = attached();
  feed(*s, {R"({"ev":"error","message":"lost"})", R"({"reply_to":99,"ev":"error","message":"late"})"});
  EXPECT_EQ(notices(*s), (std::vector<std::string>{"error: jcode: lost", "error: jcode: late"}));
}

TEST_F(JcodeEvents, ARefusedAttachContinuesInANewSessionThatGetsTheHeldRequests) {
  auto s = make(Provider::Jcode);
  s->status = SessionStatus::Starting;
  test::jcode_protocol(*s).requests[2] = "attach";
  test::jcode_protocol(*s).send_session_request("switch models", parse(R"({"req":"set_model","model":"m"})"));
  ASSERT_TRUE(written->empty());  // held until a session is attached

  feed(*s, {R"({"reply_to":2,"ev":"error","message":"no session old"})"});
  EXPECT_EQ(notices(*s),
            std::vector<std::string>{"jcode no longer has this thread's session, so it continues in a new one."});
  ASSERT_EQ(written->size(), 1u);
  EXPECT_EQ(written->back(), parse(R"({"req":"create_session","working_dir":"/w/app","v":1,"id":1})"));

  feed(*s, {R"({"reply_to":2,"ev":"attached","session":{"session_id":"new-1"}})"});
  EXPECT_EQ(test::jcode_protocol(*s).session, "new-1");
  EXPECT_EQ(s->resume_id, "new-1");
  EXPECT_EQ(s->status, SessionStatus::Idle);
  ASSERT_EQ(written->size(), 2u);
  EXPECT_EQ(written->back(), parse(R"({"req":"set_model","model":"m","session_id":"new-1","v":1,"id":2})"));
  EXPECT_TRUE(test::jcode_protocol(*s).awaiting_attach.empty());
}

TEST_F(JcodeEvents, TheAppsToolsAreConfiguredOnAttachAndAgainAfterABusyRefusal) {
  SessionServices with_tools = services();
  with_tools.jcode_tool_config = [](const std::vector<std::string>& groups) {
    return json::Value{{"delegation", test::offers(groups, "delegation")}, {"devices", test::offers(groups, "devices")}};
  };
  with_tools.launch_contributions.push_back(test::delegation_group());
  auto s = std::make_unique<Session>("t-j", test::test_setup(Provider::Jcode), 0, with_tools);
  attach(*s);
  feed(*s, {R"({"ev":"attached","session":{"session_id":"own"}})"});
  ASSERT_EQ(written->size(), 1u);
  EXPECT_EQ(written->back(),
            parse(R"({"req":"configure_tools","tools":{"delegation":true,"devices":false},"session_id":"own",
                      "v":1,"id":1})"));

  feed(*s, {R"({"reply_to":1,"ev":"error","message":"session is busy"})"});
  EXPECT_TRUE(test::jcode_protocol(*s).tools_stale);
  EXPECT_TRUE(notices(*s).empty());
  feed(*s, {R"({"ev":"message_accepted"})", R"({"ev":"turn_done"})"});
  EXPECT_EQ(reqs(), (std::vector<std::string>{"configure_tools", "configure_tools"}));
  feed(*s, {R"({"ev":"message_accepted"})", R"({"ev":"turn_done"})"});
  EXPECT_EQ(written->size(), 2u);  // once only
}

TEST_F(JcodeEvents, StreamedTextGoesToOneItemPerMessageUntilTheTurnEnds) {
  auto s = attached();
  feed(*s, {R"({"ev":"reasoning_delta"})"});
  EXPECT_TRUE(s->thinking);
  EXPECT_EQ(s->status, SessionStatus::Working);
  feed(*s,
       {R"({"ev":"text_delta","message_id":"a","text":"Hel"})", R"({"ev":"text_delta","message_id":"a","text":"lo"})",
        R"({"ev":"text_delta","message_id":"b","text":"Other"})", R"({"ev":"text_done","message_id":"a"})"});
  EXPECT_FALSE(s->thinking);
  ASSERT_EQ(s->items.size(), 2u);
  EXPECT_EQ(s->items[0].as<item::Assistant>()->text, "Hello");
  EXPECT_EQ(s->items[1].as<item::Assistant>()->text, "Other");

  feed(*s, {R"({"ev":"turn_done"})", R"({"ev":"text_delta","message_id":"a","text":"Next"})"});
  EXPECT_TRUE(s->items[2].is<item::TurnEnd>());
  EXPECT_EQ(s->items[3].as<item::Assistant>()->text, "Next");  // a new turn, a new item
}

TEST_F(JcodeEvents, AReplacedTextIsShownWholeEvenUnderTheTurnSetting) {
  streaming = Streaming::Turn;
  auto s = attached();
  feed(*s, {R"({"ev":"text_delta","message_id":"a","text":"draft"})"});
  EXPECT_EQ(s->items[0].as<item::Assistant>()->shown, 0u);
  feed(*s, {R"({"ev":"text_replace","message_id":"a","text":"final text"})"});
  const auto* a = s->items[0].as<item::Assistant>();
  EXPECT_EQ(a->text, "final text");
  EXPECT_EQ(a->shown, a->text.size());
}

TEST_F(JcodeEvents, ToolCallsStreamTheirInputAndEndWithTheirResult) {
  auto s = attached();
  feed(*s, {R"({"ev":"tool_start","call_id":"c1","name":"bash"})", R"({"ev":"tool_input_delta","delta":"{\"cmd\":"})",
            R"({"ev":"tool_input_delta","call_id":"c1","delta":"\"ls\"}"})",
            R"({"ev":"tool_input_delta","call_id":"nope","delta":"dropped"})", R"({"ev":"tool_exec","call_id":"c1"})",
            R"({"ev":"tool_start","call_id":"c1","name":"bash"})"});
  ASSERT_EQ(s->items.size(), 1u);  // a repeated start adds nothing
  const auto* t = s->items[0].as<item::Tool>();
  EXPECT_EQ(t->input, parse(R"({"cmd":"ls"})"));
  EXPECT_TRUE(t->partial_input.empty());

  struct Row {
    const char* event;
    ToolState state;
    const char* result;
  };
  const Row rows[] = {
      {R"({"ev":"tool_done","call_id":"c1","output":"a\nb"})", ToolState::Done, "a\nb"},
      {R"({"ev":"tool_done","call_id":"c1","output":"   ","error":"failed"})", ToolState::Error, "failed"},
      {R"({"ev":"tool_done","call_id":"c1","output":"half","error":"failed"})", ToolState::Error, "half\n\nfailed"},
  };
  for (const auto& row : rows) {
    feed(*s, {row.event});
    ASSERT_EQ(s->items.size(), 1u);
    EXPECT_EQ(t->state, row.state) << row.event;
    EXPECT_EQ(t->result, row.result) << row.event;
  }
  // An unknown call gets an item of its own with the outcome.
  feed(*s, {R"({"ev":"tool_done","call_id":"c9","name":"read","output":"text"})"});
  ASSERT_EQ(s->items.size(), 2u);
  const auto* u = s->items[1].as<item::Tool>();
  EXPECT_EQ(u->name, "read");
  EXPECT_EQ(u->state, ToolState::Done);
  EXPECT_EQ(u->result, "text");
}

TEST_F(JcodeEvents, TheTurnsEndClosesRunningToolsAndSendsTheQueue) {
  auto s = attached();
  feed(*s, {R"({"ev":"message_accepted"})", R"({"ev":"tool_start","call_id":"c1","name":"bash"})"});
  s->queue.push_back({"next", {}});
  feed(*s, {R"({"ev":"turn_done"})"});
  const auto* t = s->items[0].as<item::Tool>();
  EXPECT_EQ(t->state, ToolState::Error);
  EXPECT_EQ(t->result, "The turn ended before the tool finished.");
  EXPECT_TRUE(s->items[1].is<item::TurnEnd>());
  EXPECT_FALSE(s->items[1].as<item::TurnEnd>()->cost);
  EXPECT_TRUE(s->queue.empty());
  ASSERT_FALSE(written->empty());
  EXPECT_EQ(written->back().value("req", ""), "send_message");
  EXPECT_EQ(written->back().value("content", ""), "next");
}

TEST_F(JcodeEvents, UsageCountsTheCacheOnlyForAnthropicModels) {
  struct Row {
    std::optional<std::string> provider;
    std::optional<std::uint64_t> tokens;
  };
  const Row rows[] = {{"Anthropic", 111}, {"claude-proxy", 111}, {"openai", 11}, {std::nullopt, 11}};
  for (const auto& row : rows) {
    auto s = attached();
    test::jcode_protocol(*s).model_provider = row.provider;
    feed(*s, {R"({"ev":"token_usage","input":5,"output":4,"cache_creation_input":2,"cache_read_input":100})"});
    EXPECT_EQ(s->context_tokens, row.tokens) << row.provider.value_or("none");
    feed(*s, {R"({"ev":"token_usage","input":0,"output":0})"});
    EXPECT_EQ(s->context_tokens, row.tokens);  // nothing counted leaves it
  }
  auto s = attached();
  feed(*s, {R"({"ev":"model_info","model":"gpt-x","provider":"OpenAI"})"});
  EXPECT_EQ(s->active_model, "gpt-x");
  EXPECT_EQ(test::jcode_protocol(*s).model_provider, "OpenAI");
  feed(*s, {R"({"ev":"model_info","provider":7})"});
  EXPECT_EQ(s->active_model, "gpt-x");
  EXPECT_FALSE(test::jcode_protocol(*s).model_provider);
}

TEST_F(JcodeEvents, NoticesOfCompactionPhasesAndStops) {
  struct Row {
    const char* event;
    bool interrupt_requested;
    std::vector<std::string> notices;
  };
  const Row rows[] = {
      {R"({"ev":"compacted"})", false, {"Compacting the conversation to free up context."}},
      {R"({"ev":"compacted","message":"Squeezed."})", false, {"Squeezed."}},
      {R"({"ev":"connection_phase","phase":"retrying in 5s"})", false, {"jcode is retrying in 5s."}},
      {R"({"ev":"connection_phase","phase":"retrying"})", false, {"jcode is retrying."}},
      {R"({"ev":"connection_phase","phase":"connecting"})", false, {}},
      {R"({"ev":"turn_stopped","reason":"interrupted"})", true, {"Interrupted."}},
      {R"({"ev":"turn_stopped","reason":"error","message":"overloaded"})", false, {"error: overloaded"}},
      {R"({"ev":"turn_stopped"})", false, {"error: The turn stopped early."}},
      {R"({"ev":"turn_stopped","message":"x"})", true, {}},
      {R"({"ev":"no_such_event"})", false, {}},
      {R"({"reply_to":3})", false, {}},
  };
  for (const auto& row : rows) {
    auto s = attached();
    s->interrupt_requested = row.interrupt_requested;
    feed(*s, {row.event});
    EXPECT_EQ(notices(*s), row.notices) << row.event;
  }
}

TEST_F(JcodeEvents, ARefusedMessageLeavesTheThreadIdle) {
  auto s = attached();
  s->send_message("hello", {});
  EXPECT_EQ(s->status, SessionStatus::Working);
  const auto id = written->back().value("id", std::uint64_t{0});
  const std::string answer = std::string(R"({"reply_to":)") + std::to_string(id) + R"(,"ev":"error","message":"busy"})";
  feed(*s, {answer});
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_FALSE(s->turn_started);
  EXPECT_EQ(notices(*s), std::vector<std::string>{"error: jcode couldn't send the message: busy"});
}

TEST_F(JcodeEvents, AnAppToolCallReachesTheWorkspaceAfterTheUpdateAndIsAnswered) {
  auto s = attached();
  std::vector<AppToolCall> calls;
  int notified_before = -1;
  QObject::connect(s.get(), &Session::app_tool_called, [&](const AppToolCall& call) {
    calls.push_back(call);
    notified_before = notifications;
  });
  feed(*s, {R"({"ev":"tool_call","call_id":"k1","name":"delegate_task","input":{"task":"x"}})"});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(notified_before, 1);
  EXPECT_EQ(calls[0].call_id, "k1");
  EXPECT_EQ(calls[0].name, "delegate_task");
  EXPECT_EQ(calls[0].input, parse(R"({"task":"x"})"));
  EXPECT_TRUE(s->items.empty());

  s->answer_jcode_tool_call("k1", jcode::ToolOutcome::failure("no"));
  EXPECT_EQ(written->back(), parse(R"({"req":"tool_result","call_id":"k1","output":"","error":"no",
                                       "session_id":"own","v":1,"id":1})"));
}

TEST_F(JcodeEvents, TheFirstMessageAfterAStartCarriesTheReminder) {
  SessionServices with_sections = services();
  with_sections.prompt_sections = [](const std::vector<std::string>& groups) {
    return test::offers(groups, "delegation") ? std::string("Delegate with delegate_task.") : std::string();
  };
  with_sections.launch_contributions.push_back(test::delegation_group());
  auto s = std::make_unique<Session>("t-r", test::test_setup(Provider::Jcode), 0, with_sections);
  s->status = SessionStatus::Idle;
  attach(*s);
  test::jcode_protocol(*s).session = "own";
  test::jcode_protocol(*s).pending_system_reminder = "Browser paragraph.";
  s->send_message("one", {});
  EXPECT_EQ(written->back().value("system_reminder", ""), "Delegate with delegate_task.\n\nBrowser paragraph.");
  s->send_message("steer", {});  // working: a soft interrupt never carries it
  EXPECT_EQ(written->back().value("req", ""), "soft_interrupt");
  EXPECT_FALSE(written->back().contains("system_reminder"));
  s->status = SessionStatus::Idle;
  s->send_message("two", {});
  EXPECT_FALSE(written->back().contains("system_reminder"));
  EXPECT_FALSE(test::jcode_protocol(*s).pending_system_reminder);

  // A delegated child has no delegation section and no pending paragraph: no reminder at all.
  auto child = std::make_unique<Session>("t-c", test::test_setup(Provider::Jcode), 0, with_sections);
  child->status = SessionStatus::Idle;
  child->delegation = Delegation{"p", false, false};
  attach(*child);
  test::jcode_protocol(*child).session = "own";
  child->send_message("task", {});
  EXPECT_FALSE(written->back().contains("system_reminder"));
}

}  // namespace
}  // namespace qc
