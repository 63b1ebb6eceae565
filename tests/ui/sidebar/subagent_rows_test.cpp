// A thread's subagents as rows: labels, kinds and states from the tool calls and their members,
// times, stop targets, the texts a row shows, and the running ones under their thread's row.
#include <gtest/gtest.h>

#include "json/json.h"
#include "sidebar_fixture.h"
#include "ui/sidebar/subagent_rows.h"

namespace qc::sidebar::test {
namespace {

json::Value js(const char* text) { return json::Value::parse(text); }

item::Tool call(std::string name, const char* input, ToolState state = ToolState::Running) {
  item::Tool t;
  t.id = "call-1";
  t.name = std::move(name);
  t.input = js(input);
  t.state = state;
  t.subagent = SubagentProgress{};
  return t;
}

SubagentMember member(std::string id, std::string status) {
  SubagentMember m;
  m.id = std::move(id);
  m.label = "Scout";
  m.status = std::move(status);
  return m;
}

class SubagentRows : public SidebarFixture {
 protected:
  // The rows of a thread whose timeline is a user message and then these calls.
  std::vector<SubagentRow> rows_of(std::vector<item::Tool> tools, std::uint64_t now = 10'000) {
    Session* s = thread(project("app"), "t");
    for (auto& t : tools) s->items.push_back(TimelineItem{std::move(t)});
    return subagent_rows(*s, 7, now);
  }
};

TEST_F(SubagentRows, CallLabelsAndKindsFromTheInput) {
  struct Case {
    const char* input;
    const char* label;
    std::optional<std::string> kind;
  } cases[] = {
      {R"({"description":"Read the parser","subagent_type":"general-purpose"})", "Read the parser", std::nullopt},
      {R"({"description":"  ","label":"Other"})", "Subagent", std::nullopt},
      {R"({"description":3,"label":" Named "})", " Named ", std::nullopt},
      {R"({"tasks":[1,2,3]})", "3 subagents", std::nullopt},
      {R"({"tasks":"x","chain":[1,2]})", "Subagent", std::nullopt},
      {R"({"chain":[1]})", "1 subagents", std::nullopt},
      {R"({"title":"T","subagent_type":"explorer","agent":"a"})", "T", "explorer"},
      {R"({"task":"Do it","agent":"reviewer"})", "Do it", "reviewer"},
      {R"({"agent":""})", "Subagent", std::nullopt},
      {R"([1,2])", "Subagent", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto rows = rows_of({call("Task", c.input)});
    ASSERT_EQ(rows.size(), 1u) << c.input;
    EXPECT_EQ(rows[0].label, c.label) << c.input;
    EXPECT_EQ(rows[0].kind, c.kind) << c.input;
  }
}

TEST_F(SubagentRows, WhichItemsMakeRows) {
  item::Tool no_progress = call("Task", "{}");
  no_progress.subagent.reset();
  EXPECT_TRUE(rows_of({no_progress}).empty());
  EXPECT_TRUE(rows_of({call("swarm", R"({"action":"status"})")}).empty());
  EXPECT_EQ(rows_of({call("swarm", R"({"action":"spawn"})")}).size(), 1u);
  item::Tool two = call("swarm", R"({"action":"status"})");
  two.subagent->members = {member("a", "running"), member("b", "completed")};
  const auto rows = rows_of({call("Task", "{}"), two});
  ASSERT_EQ(rows.size(), 3u);
  // Keys: the session's number, the item index, the member index.
  EXPECT_EQ(rows[0].key, (7ull << 32) | (1u << 8));
  EXPECT_EQ(rows[1].key, (7ull << 32) | (2u << 8));
  EXPECT_EQ(rows[2].key, (7ull << 32) | (2u << 8) | 1u);
  EXPECT_EQ(rows[2].item_index, 2u);
}

TEST_F(SubagentRows, MemberStatesStopsAndTimes) {
  struct Case {
    const char* tool;
    ToolState call_state;
    const char* status;
    std::uint64_t started;
    std::optional<std::uint64_t> finished;
    SubagentState state;
    std::optional<StopTarget::Kind> stop;
    std::optional<std::uint64_t> elapsed;
  } cases[] = {
      {"Task", ToolState::Running, "running", 4000, {}, SubagentState::Running, StopTarget::Kind::Turn, 6000},
      {"Task", ToolState::Running, "pending", 0, {}, SubagentState::Running, StopTarget::Kind::Turn, {}},
      {"Task", ToolState::Done, "running", 4000, {}, SubagentState::Stopped, {}, {}},
      {"Task", ToolState::Done, "running", 4000, 5000, SubagentState::Stopped, {}, 1000},
      {"Task", ToolState::Running, "weird", 4000, {}, SubagentState::Stopped, {}, {}},
      {"mcp__quorline-code__delegate_task", ToolState::Done, "running", 4000, {}, SubagentState::Running,
       StopTarget::Kind::Thread, 6000},
      {"delegate_task", ToolState::Done, "completed", 4000, 3000, SubagentState::Completed, {}, 0},
      {"swarm", ToolState::Done, "running", 9000, {}, SubagentState::Running, StopTarget::Kind::SwarmAgent, 1000},
      {"swarm", ToolState::Running, "failed", 9000, {}, SubagentState::Failed, {}, {}},
  };
  for (const auto& c : cases) {
    item::Tool t = call(c.tool, "{}", c.call_state);
    SubagentMember m = member("child-1", c.status);
    m.started = c.started;
    m.finished = c.finished;
    m.tool = ToolPair{"Read", js(R"({"file_path":"/src/a.cpp"})")};
    m.summary = "reading";
    t.subagent->members = {m};
    const auto rows = rows_of({t});
    ASSERT_EQ(rows.size(), 1u);
    const SubagentRow& r = rows[0];
    const std::string what = std::string(c.tool) + " " + c.status;
    EXPECT_EQ(r.state, c.state) << what;
    EXPECT_EQ(r.stop ? std::optional(r.stop->kind) : std::nullopt, c.stop) << what;
    if (r.stop && r.stop->kind != StopTarget::Kind::Turn) {
      EXPECT_EQ(r.stop->id, "child-1") << what;
    }
    EXPECT_EQ(r.elapsed_ms, c.elapsed) << what;
    EXPECT_EQ(r.activity.has_value(), c.state == SubagentState::Running) << what;
    EXPECT_EQ(r.child_thread.has_value(), std::string_view(c.tool).ends_with("delegate_task")) << what;
    EXPECT_EQ(r.summary, "reading") << what;
  }
}

TEST_F(SubagentRows, CallRowStatesFollowTheBackground) {
  item::Tool bg = call("Task", R"({"description":"bg"})", ToolState::Done);
  bg.background = TaskStatus::Running;
  bg.background_task_id = "task-9";
  bg.subagent->started = 1000;
  bg.subagent_tool_count = 4;
  bg.subagent->tool = ToolPair{"Bash", js(R"({"command":"make"})")};
  item::Tool failed = bg;
  failed.state = ToolState::Error;
  item::Tool done = call("Task", "{}", ToolState::Done);
  done.subagent->started = 1000;
  const auto rows = rows_of({bg, failed, done});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].state, SubagentState::Running);
  EXPECT_TRUE(rows[0].background);
  ASSERT_TRUE(rows[0].stop);
  EXPECT_EQ(rows[0].stop->kind, StopTarget::Kind::Task);
  EXPECT_EQ(rows[0].stop->id, "task-9");
  EXPECT_EQ(rows[0].elapsed_ms, 9000u);
  EXPECT_TRUE(rows[0].activity);
  EXPECT_EQ(rows[0].tool_uses, 4u);
  EXPECT_EQ(rows[1].state, SubagentState::Failed);  // the call's failure wins over the background state
  EXPECT_FALSE(rows[1].stop);
  EXPECT_FALSE(rows[1].activity);
  EXPECT_EQ(rows[2].state, SubagentState::Completed);
  EXPECT_EQ(rows[2].elapsed_ms, std::nullopt);  // ended without a finish time
}

TEST_F(SubagentRows, TokenAndElapsedTexts) {
  const std::pair<std::uint64_t, const char*> tokens[] = {
      {0, "0 tokens"},       {999, "999 tokens"},   {1000, "1k tokens"},     {1500, "1.5k tokens"},
      {12345, "12.3k tokens"}, {999999, "1000k tokens"}, {1000000, "1M tokens"}, {2345678, "2.3M tokens"}};
  for (const auto& [n, text] : tokens) EXPECT_EQ(format_token_count(n), text) << n;
  const std::pair<std::uint64_t, const char*> times[] = {
      {0, "0s"}, {59, "59s"}, {60, "1m 0s"}, {3599, "59m 59s"}, {3600, "1h 0m"}, {3661, "1h 1m"}};
  for (const auto& [s, text] : times) EXPECT_EQ(format_elapsed(s), text) << s;
}

TEST_F(SubagentRows, WhatARowShows) {
  SubagentRow r;
  EXPECT_EQ(subagent_meta_line(r), "");
  r.kind = "explorer";
  r.tool_uses = 3;
  r.tokens = 12345;
  r.background = true;
  EXPECT_EQ(subagent_meta_line(r), "explorer · 3 tools · 12.3k tokens · background");
  r = {};
  r.tool_uses = 1;
  r.tokens = 0;
  EXPECT_EQ(subagent_meta_line(r), "1 tool");

  struct Case {
    SubagentState state;
    bool child, waits;
    const char* text;
    int led;
  } cases[] = {
      {SubagentState::Running, true, true, "Waiting for you", 0}, {SubagentState::Running, true, false, "", 0},
      {SubagentState::Running, false, true, "", 0},             {SubagentState::Completed, true, true, "", 3},
      {SubagentState::Failed, false, false, "Failed", 2},       {SubagentState::Stopped, false, false, "Stopped", 3},
  };
  for (const auto& c : cases) {
    SubagentRow row;
    row.state = c.state;
    if (c.child) row.child_thread = "child";
    EXPECT_EQ(subagent_state_text(row, c.waits), c.text);
    EXPECT_EQ(subagent_led_state(c.state), c.led);
  }
  EXPECT_EQ(subagent_stop_tooltip(StopTarget::turn()), "Stop (stops the whole turn: Pi runs these inside one tool call)");
  EXPECT_EQ(subagent_stop_tooltip(StopTarget::task("x")), "Stop this subagent");
}

using SidebarSubagents = SidebarFixture;

// The running subagents sit under their thread's row; a delegated child that asks a question
// reads "Waiting for you", and opening that row opens the child.
TEST_F(SidebarSubagents, RunningSubagentsUnderTheirThread) {
  const auto p = project("app");
  Session* parent = thread(p, "parent");
  thread(p, "other", wall - 90'000);
  Session* child = thread(p, "child");
  child->delegation = Delegation{};
  child->delegation->parent = parent->id;
  child->items.push_back(TimelineItem{item::Question{"Which file?", {}, {"a", "b"}, false, {}, "q-1"}});

  item::Tool delegate = call("mcp__quorline-code__delegate_task", R"({"task":"split"})", ToolState::Done);
  SubagentMember m = member(child->id, "running");
  m.started = wall - 5000;
  delegate.subagent->members = {m, member("gone", "completed")};
  parent->items.push_back(TimelineItem{delegate});
  item::Tool pi = call("subagent", R"({"description":"Scan"})");
  pi.subagent->started = wall - 2000;
  parent->items.push_back(TimelineItem{pi});
  parent->notify();

  auto k = keys();
  k.resize(3);  // the idle threads sit on the shelves below
  const QString pid = id(parent);
  const QString first = QString("subagent:%1:%2").arg(pid).arg(1u << 8);
  const QString second = QString("subagent:%1:%2").arg(pid).arg(2u << 8);
  ASSERT_EQ(k, (std::vector<QString>{"thread:" + pid, first, second}));
  const SubagentRowView* waiting = view<SubagentRowView>(first);
  EXPECT_EQ(waiting->title, "Scout");
  EXPECT_EQ(waiting->status_label, "Waiting for you");
  EXPECT_EQ(waiting->trailing, "5s");
  EXPECT_EQ(waiting->stop_tooltip, "Stop this subagent");
  // No background task id: nothing to stop but the turn's call.
  EXPECT_EQ(view<SubagentRowView>(second)->stop_tooltip, "");

  model->row_actions().openSubagent(first);
  EXPECT_EQ(ws->active(), child);

  // The tick redraws the time of a row in sight.
  model->setVisibleRange(0, 10);
  wall += 61'000;
  model->tick();
  EXPECT_EQ(view<SubagentRowView>(first)->trailing, "1m 6s");

  model->row_actions().openSubagent(second);
  EXPECT_EQ(ws->active(), parent);
}

}  // namespace
}  // namespace qc::sidebar::test
