// The event pump: a batch is one update, a fault in one event is a notice, the agent's exit,
// each kind's lines reach only its own protocol, and the streaming setting.

#include <gtest/gtest.h>

#include <csignal>

#include "session/support/session_fixture.h"

namespace qc {
namespace {

using test::parse;

class Pump : public test::SessionFixture {};

TEST_F(Pump, ABatchIsOneUpdateThatNamesItsNewAndChangedItems) {
  auto s = make(Provider::Pi);
  feed(*s, {R"({"type":"agent_start"})", R"({"type":"message_start","message":{"role":"assistant"}})",
            R"({"type":"message_update","assistantMessageEvent":{"type":"text_start","contentIndex":0}})"});
  EXPECT_EQ(notifications, 1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first_added, 0u);
  EXPECT_TRUE(changes[0].changed.empty());

  feed(*s,
       {R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","contentIndex":0,"delta":"Hi"}})",
        R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","contentIndex":0,"delta":" there"}})",
        R"({"type":"tool_execution_start","toolCallId":"c1","toolName":"bash","args":{"cmd":"ls"}})"});
  EXPECT_EQ(notifications, 2);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].first_added, 1u);                       // the tool item is new
  EXPECT_EQ(changes[1].changed, std::vector<std::size_t>{0});  // the text grew, reported once
  EXPECT_EQ(s->items[0].as<item::Assistant>()->text, "Hi there");
  EXPECT_EQ(s->status, SessionStatus::Working);
}

TEST_F(Pump, AFaultInsideAnUpdateBecomesANoticeAndTheBatchGoesOn) {
  // The catalog's reader of the initialize answer fails.
  SessionServices broken = services();
  broken.claude_initialize_reply = [](const std::string&, const json::Value&) { throw std::runtime_error("boom"); };
  auto t = std::make_unique<Session>("t-2", test::test_setup(), 0, broken);
  attach(*t);
  test::claude_protocol(*t).send_control_request(claude::ControlKind::Initialize, parse(R"({"subtype":"initialize"})"));
  feed(*t, {R"({"type":"control_response","response":{"subtype":"success","request_id":"quorline-code-1"}})",
            R"({"type":"system","subtype":"compact_boundary"})"});
  EXPECT_EQ(notices(*t), (std::vector<std::string>{"error: Couldn't apply the agent's output: boom",
                                                   "Conversation compacted to free up context."}));
}

TEST_F(Pump, ExitNoticeCarriesTheLastTwentyStderrLines) {
  auto s = make(Provider::Pi);
  std::vector<agents::AgentEvent> batch;
  for (int i = 1; i <= 3; ++i) batch.push_back(agents::AgentEvent::text_line("line " + std::to_string(i)));
  batch.push_back(agents::AgentEvent::exited(std::nullopt));
  s->apply_events(std::move(batch));
  EXPECT_EQ(notices(*s), std::vector<std::string>{
                             "error: Pi was terminated.\n\nline 1\nline 2\nline 3\n\nSend a message to restart it."});
  EXPECT_EQ(s->status, SessionStatus::Exited);
  EXPECT_FALSE(s->agent_running());

  auto c = make(Provider::Claude);
  batch.clear();
  for (int i = 1; i <= 25; ++i) batch.push_back(agents::AgentEvent::text_line(std::to_string(i)));
  batch.push_back(agents::AgentEvent::exited(2));
  c->apply_events(std::move(batch));
  std::string expected = "error: Claude Rido exited with status 2.\n\n";
  for (int i = 6; i <= 25; ++i) expected += std::to_string(i) + (i < 25 ? "\n" : "");
  expected += "\n\nSend a message to restart it.";
  EXPECT_EQ(notices(*c), std::vector<std::string>{expected});
}

TEST_F(Pump, NoOutputGrowsANoticePastAFewKiB) {
  // A line of text a megabyte long, then the agent is killed.
  auto s = make(Provider::Claude);
  const std::string huge(1 << 20, 'x');
  std::vector<agents::AgentEvent> batch;
  batch.push_back(*agents::agent_stdout_event(huge));
  batch.push_back(agents::AgentEvent::text_line("last words"));
  batch.push_back(agents::AgentEvent::exited(std::nullopt, SIGKILL));
  s->apply_events(std::move(batch));
  ASSERT_EQ(s->stderr_tail.size(), 2u);
  EXPECT_LE(s->stderr_tail.front().size(), Session::kStderrTailLineBytes);
  EXPECT_TRUE(s->stderr_tail.front().ends_with("\u2026"));
  const auto text = notices(*s).at(0);
  EXPECT_LE(text.size(), item::kNoticeTextBytes);
  EXPECT_TRUE(text.starts_with("error: Claude Rido was terminated by SIGKILL.\n\nxxx")) << text.substr(0, 80);
  EXPECT_TRUE(text.ends_with("\u2026\nlast words\n\nSend a message to restart it.")) << text.substr(text.size() - 80);

  // A notice of the agent's own, and one saved by a program that kept them whole.
  feed(*s, {R"({"type":"result","subtype":"error","is_error":true,"result":")" + huge + R"("})"});
  EXPECT_TRUE(s->items.back().is<item::TurnEnd>());
  for (const auto& n : notices(*s)) EXPECT_LE(n.size(), item::kNoticeTextBytes + 7);
  const auto restored = restore_item(SavedItem{SavedItem::Notice{true, huge}}, false);
  EXPECT_EQ(restored.as<item::Notice>()->text.size(), item::kNoticeTextBytes);
}

TEST_F(Pump, UnreadableLinesAreToldOnceARunAndAHugeNumberEndsTheTurn) {
  auto s = make(Provider::Claude);
  s->status = SessionStatus::Working;
  auto events = [](std::initializer_list<std::string_view> lines) {
    std::vector<agents::AgentEvent> batch;
    for (auto line : lines) batch.push_back(*agents::agent_stdout_event(line));
    return batch;
  };
  s->apply_events(events({R"({"type":"assistant",)", R"({"type":)", R"({"x":1}})"}));
  EXPECT_EQ(notices(*s), std::vector<std::string>{"error: Couldn't read a line of the agent's output: "
                                                  "trailing characters at line 1 column 8 (3 lines)"});
  // The result's figure is out of range: read as none, and the turn still ends.
  s->apply_events(events({R"({"type":"result","subtype":"success","is_error":false,"total_cost_usd":1e400})",
                          R"({"type":)"}));
  EXPECT_EQ(s->status, SessionStatus::Idle);
  ASSERT_GE(s->items.size(), 2u);
  ASSERT_TRUE(s->items[s->items.size() - 2].is<item::TurnEnd>());
  EXPECT_FALSE(s->items[s->items.size() - 2].as<item::TurnEnd>()->cost.has_value());
  EXPECT_EQ(notices(*s).size(), 2u);  // a new run after the turn's end
}

TEST_F(Pump, ClaudeLinesNeverReachThePiReader) {
  auto s = make(Provider::Claude);
  feed(*s, {R"({"type":"agent_start"})", R"({"type":"compaction_start"})"});
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_TRUE(s->items.empty());
}

TEST_F(Pump, StreamingSettingDecidesWhatIsShown) {
  struct Row {
    Streaming mode;
    std::size_t after_deltas;
  };
  const std::string first = "Para.\n\nnext ";
  for (const Row& row :
       {Row{Streaming::Tokens, first.size()}, Row{Streaming::Paragraphs, 7}, Row{Streaming::Turn, 0}}) {
    streaming = row.mode;
    auto s = make(Provider::Pi);
    feed(*s, {R"({"type":"agent_start"})", R"({"type":"message_update","assistantMessageEvent":{"type":"text_start"}})",
              R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","delta":"Para.\n\n"}})",
              R"({"type":"message_update","assistantMessageEvent":{"type":"text_delta","delta":"next "}})"});
    EXPECT_EQ(s->items[0].as<item::Assistant>()->shown, row.after_deltas);
    feed(*s, {R"({"type":"agent_settled"})"});
    EXPECT_EQ(s->items[0].as<item::Assistant>()->shown, first.size());
  }
}

}  // namespace
}  // namespace qc
