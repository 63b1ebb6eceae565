// Claude Rido's permission prompts and question tool, answered through the session.

#include <gtest/gtest.h>

#include "session/support/session_fixture.h"

namespace qc {
namespace {

using test::parse;

class Permissions : public test::SessionFixture {};

constexpr const char* kAskEdit =
    R"({"type":"control_request","request_id":"p1","request":{"subtype":"can_use_tool","tool_name":"Edit","tool_use_id":"t1",
        "input":{"file":"a"},"permission_suggestions":[{"type":"setMode","mode":"bogus","destination":"session"},
        {"type":"addRules","rules":[{"toolName":"Edit"}],"behavior":"allow","destination":"session"},
        {"type":"setMode","mode":"acceptEdits","destination":"session"}]}})";

TEST_F(Permissions, AnswersGoBackWithTheRequestId) {
  struct Row {
    PermissionDecision decision;
    const char* answer;
    PermissionState permission;
    ToolState state;
    PermissionMode mode;
  };
  const Row rows[] = {
      {PermissionDecision::Allow, R"({"behavior":"allow","updatedInput":{"file":"a"}})", PermissionState::Allowed,
       ToolState::Done, PermissionMode::Default},
      {PermissionDecision::Deny, R"({"behavior":"deny","message":"The user declined this tool use."})",
       PermissionState::Denied, ToolState::Error, PermissionMode::Default},
      {PermissionDecision::Always,
       R"({"behavior":"allow","updatedInput":{"file":"a"},"updatedPermissions":[{"type":"setMode","mode":"bogus","destination":"session"},
          {"type":"addRules","rules":[{"toolName":"Edit"}],"behavior":"allow","destination":"session"},
          {"type":"setMode","mode":"acceptEdits","destination":"session"}]})",
       PermissionState::Allowed, ToolState::Done, PermissionMode::AcceptEdits},
  };
  for (const auto& row : rows) {
    auto s = make(Provider::Claude);
    feed(*s, {kAskEdit});
    ASSERT_EQ(s->items.size(), 1u);  // no call with that id yet: the request opens one
    const auto& tool = *s->items[0].as<item::Tool>();
    EXPECT_EQ(tool.permission->suggestions.size(), 3u);  // kept for the card before any answer
    s->answer_permission(0, row.decision);
    s->answer_permission(0, row.decision);  // a second answer sends nothing
    ASSERT_EQ(written->size(), 1u);
    EXPECT_EQ((*written)[0]["response"]["request_id"], "p1");
    EXPECT_EQ((*written)[0]["response"]["response"], parse(row.answer));
    EXPECT_EQ(tool.permission->permission, row.permission);
    EXPECT_EQ(tool.state, row.state);
    EXPECT_EQ(s->permission_mode, row.mode);
  }
}

TEST_F(Permissions, AlwaysNeverSwitchesToBypassingPermissionsInPassing) {
  auto s = make(Provider::Claude);
  feed(
      *s,
      {R"({"type":"control_request","request_id":"p2","request":{"subtype":"can_use_tool","tool_name":"Bash","tool_use_id":"t1","input":{},
      "permission_suggestions":[{"type":"setMode","mode":"bypassPermissions","destination":"session"},{"type":"addRules","rules":[]}]}})"});
  s->answer_permission(0, PermissionDecision::Always);
  EXPECT_EQ((*written)[0]["response"]["response"]["updatedPermissions"], parse(R"([{"type":"addRules","rules":[]}])"));
  EXPECT_EQ(s->permission_mode, PermissionMode::Default);
  // The card still shows what was suggested.
  EXPECT_EQ(s->items[0].as<item::Tool>()->permission->suggestions.size(), 2u);
}

TEST_F(Permissions, ARequestAttachesToItsCallAndASecondOneReplacesIt) {
  auto s = make(Provider::Claude);
  feed(
      *s,
      {R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"t1","name":"Bash","input":{"c":1}}]}})",
       R"({"type":"control_request","request_id":"p1","request":{"subtype":"can_use_tool","tool_name":"Bash","tool_use_id":"t1","input":{"c":2}}})",
       R"({"type":"control_request","request_id":"p2","request":{"subtype":"can_use_tool","tool_use_id":"t1","input":{"c":3}}})",
       R"({"type":"control_request","request_id":"p3","request":{"subtype":"can_use_tool","input":{}}})"});
  ASSERT_EQ(s->items.size(), 2u);
  EXPECT_EQ(s->items[0].as<item::Tool>()->input, parse(R"({"c":3})"));
  EXPECT_EQ(s->items[1].as<item::Tool>()->name, "Tool");
  s->answer_permission(0, PermissionDecision::Allow);
  EXPECT_EQ((*written)[0]["response"]["request_id"], "p2");
  EXPECT_EQ(s->items[0].as<item::Tool>()->state, ToolState::Running);  // the call keeps its own state
  feed(*s, {R"({"type":"control_cancel_request","request_id":"p2"})",
            R"({"type":"control_cancel_request","request_id":"p3"})"});
  EXPECT_EQ(s->items[0].as<item::Tool>()->permission->permission, PermissionState::Allowed);
  EXPECT_EQ(s->items[1].as<item::Tool>()->permission->permission, PermissionState::Cancelled);
}

constexpr const char* kAsk =
    R"({"type":"control_request","request_id":"q1","request":{"subtype":"can_use_tool","tool_name":"AskUserQuestion","tool_use_id":"t9",
        "input":{"questions":[{"question":"Colour?","header":"C","options":[{"label":"Red"},{"label":"Blue"}],"multiSelect":true},
                              {"question":"Size?","options":[{"label":"S"},{"label":"L"}]}]}}})";

TEST_F(Permissions, QuestionCardStepsAndSubmits) {
  auto s = make(Provider::Claude);
  feed(*s, {kAsk});
  s->advance_question(0);  // nothing chosen: stays
  EXPECT_EQ(s->items[0].as<item::Tool>()->questions->shown, 0u);
  s->type_question_answer(0, "   ");
  s->advance_question(0);
  EXPECT_EQ(s->items[0].as<item::Tool>()->questions->shown, 0u);
  EXPECT_FALSE(s->toggle_question_option(0, 1));  // multi-select
  EXPECT_FALSE(s->toggle_question_option(0, 0));
  EXPECT_FALSE(s->toggle_question_option(0, 5));
  s->advance_question(0);
  EXPECT_TRUE(s->toggle_question_option(0, 1));  // single-select on the second question
  s->advance_question(0);
  ASSERT_EQ(written->size(), 1u);
  EXPECT_EQ(
      (*written)[0]["response"]["response"],
      parse(
          R"({"behavior":"allow","updatedInput":{"questions":[{"question":"Colour?","header":"C","options":[{"label":"Red"},{"label":"Blue"}],"multiSelect":true},
                                  {"question":"Size?","options":[{"label":"S"},{"label":"L"}]}],
                     "answers":{"Colour?":"Red, Blue","Size?":"L"}}})"));
  EXPECT_EQ(s->items[0].as<item::Tool>()->permission->permission, PermissionState::Allowed);
}

TEST_F(Permissions, QuestionsSkippedOrAnsweredInPart) {
  auto s = make(Provider::Claude);
  feed(*s, {kAsk});
  s->submit_question_answers(0, {std::nullopt});  // wrong length: dropped
  EXPECT_TRUE(written->empty());
  s->submit_question_answers(0, {std::nullopt, std::string("S")});
  EXPECT_EQ((*written)[0]["response"]["response"]["updatedInput"]["answers"], parse(R"({"Size?":"S"})"));

  auto t = make(Provider::Claude);
  feed(*t, {kAsk});
  t->skip_questions(0);
  EXPECT_EQ((*written)[0]["response"]["response"],
            parse(R"({"behavior":"deny","message":"The user dismissed the questions without answering."})"));
  EXPECT_EQ(t->items[0].as<item::Tool>()->permission->permission, PermissionState::Denied);
}

TEST_F(Permissions, ATurnEndCancelsWhatIsStillPending) {
  auto s = make(Provider::Claude);
  feed(*s, {kAsk, R"({"type":"result","subtype":"success"})"});
  EXPECT_EQ(s->items[0].as<item::Tool>()->permission->permission, PermissionState::Cancelled);
  EXPECT_EQ(s->items[0].as<item::Tool>()->result, "The turn ended before the tool finished.");
  s->answer_permission(0, PermissionDecision::Allow);
  EXPECT_TRUE(written->empty());
}

}  // namespace
}  // namespace qc
