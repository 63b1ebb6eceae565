// A thread's commands over a real session: the plan-mode switch, queue edits while a turn runs,
// steering, the branch a send records, the woke mark, the transcript's fold state, and what a
// mirror hands its host.

#include <gtest/gtest.h>

#include "session/support/recorded_link.h"
#include "session/support/session_fixture.h"
#include "session/thread_commands.h"

namespace qc {
namespace {

using test::action_on;
using test::parse;
using Action = remote::ThreadAction;

class Commands : public test::SessionFixture {
 protected:
  std::shared_ptr<test::RecordedLink> link = std::make_shared<test::RecordedLink>();

  // A Claude thread that a linked machine runs, known there as "h1" unless not made there yet.
  std::unique_ptr<Session> mirror(bool made = true) {
    auto s = make(Provider::Claude, /*with_agent=*/false);
    s->remote = test::link_through(link, made ? std::optional<std::string>("h1") : std::nullopt);
    return s;
  }

  static std::vector<std::string> queued(const Session& s) {
    std::vector<std::string> out;
    for (const auto& q : s.queue) out.push_back(q.text);
    return out;
  }

  static std::vector<std::string> user_texts(const Session& s) {
    std::vector<std::string> out;
    for (const auto& i : s.items)
      if (const auto* u = i.as<item::User>()) out.push_back(u->text);
    return out;
  }

  // The modes the agent was told, in order.
  std::vector<std::string> modes_told() const {
    std::vector<std::string> out;
    for (const auto& line : *written)
      if (line.contains("request") && line["request"].value("subtype", "") == "set_permission_mode")
        out.push_back(line["request"]["mode"].get<std::string>());
    return out;
  }
};

TEST_F(Commands, PlanModeReturnsToTheModeItWasEnteredFrom) {
  for (PermissionMode start : {PermissionMode::Default, PermissionMode::AcceptEdits, PermissionMode::BypassPermissions}) {
    SCOPED_TRACE(std::string(wire_name(start)));
    auto s = make(Provider::Claude);
    s->permission_mode = start;
    s->commands().toggle_plan_mode();
    EXPECT_EQ(s->permission_mode, PermissionMode::Plan);
    EXPECT_EQ(s->mode_before_plan, start);
    s->commands().toggle_plan_mode();
    EXPECT_EQ(s->permission_mode, start);
    EXPECT_EQ(modes_told(), (std::vector<std::string>{"plan", std::string(wire_name(start))}));
  }
}

TEST_F(Commands, AnAccessModeChosenInPlanModeWaitsForItsEnd) {
  auto s = make(Provider::Claude);
  s->permission_mode = PermissionMode::AcceptEdits;
  s->commands().set_plan_mode(true);
  s->commands().set_plan_mode(true);  // already there: the mode to return to stays
  EXPECT_EQ(s->mode_before_plan, PermissionMode::AcceptEdits);
  const int before = notifications;
  s->commands().choose_access_mode(PermissionMode::BypassPermissions);
  EXPECT_EQ(s->permission_mode, PermissionMode::Plan);
  EXPECT_EQ(s->mode_before_plan, PermissionMode::BypassPermissions);
  EXPECT_EQ(notifications, before + 1);  // the popover redraws its choice
  s->commands().set_plan_mode(false);
  s->commands().set_plan_mode(false);
  EXPECT_EQ(s->permission_mode, PermissionMode::BypassPermissions);
  EXPECT_EQ(modes_told(), (std::vector<std::string>{"plan", "bypassPermissions"}));

  // Outside plan mode the choice is the mode itself.
  s->commands().choose_access_mode(PermissionMode::Default);
  EXPECT_EQ(s->permission_mode, PermissionMode::Default);
  EXPECT_EQ(modes_told().back(), "default");

  // Pi runs with full access: its switch changes nothing.
  auto p = make(Provider::Pi);
  p->commands().toggle_plan_mode();
  EXPECT_EQ(p->permission_mode, PermissionMode::Default);
  EXPECT_TRUE(written->empty());
}

TEST_F(Commands, QueueEditsWhileATurnRuns) {
  auto s = make(Provider::Claude);
  s->status = SessionStatus::Working;
  ThreadCommands& c = s->commands();
  for (const char* text : {"one", "two", "three", "  "}) c.queue(text, {});
  EXPECT_EQ(queued(*s), (std::vector<std::string>{"one", "two", "three"}));  // a blank message is dropped
  EXPECT_TRUE(written->empty());
  c.replace_queued(1, "TWO", {"/tmp/a.txt"});
  c.move_queued(2, 0);
  EXPECT_EQ(queued(*s), (std::vector<std::string>{"three", "one", "TWO"}));
  c.remove_queued(1);
  c.remove_queued(7);  // no such row
  EXPECT_EQ(queued(*s), (std::vector<std::string>{"three", "TWO"}));

  // Steering a row sends it into the running turn and takes it out of the queue.
  c.steer_queued(1);
  c.steer_queued(5);
  EXPECT_EQ(queued(*s), std::vector<std::string>{"three"});
  EXPECT_EQ(user_texts(*s), std::vector<std::string>{"TWO"});
  ASSERT_EQ(written->size(), 1u);
  EXPECT_EQ((*written)[0]["message"]["content"][0]["text"], "TWO\n\nAttached files:\n- /tmp/a.txt");

  // A worktree being made holds messages back as a turn does; an idle thread sends at once.
  auto w = make(Provider::Claude);
  w->preparing = true;
  w->commands().queue("after the worktree", {});
  EXPECT_EQ(queued(*w), std::vector<std::string>{"after the worktree"});
  w->preparing = false;
  w->commands().queue("now", {});
  EXPECT_EQ(user_texts(*w), std::vector<std::string>{"now"});
  EXPECT_EQ(queued(*w), std::vector<std::string>{"after the worktree"});
}

TEST_F(Commands, ASteerTheAgentCannotTakeStaysQueuedAndIsNotReportedLost) {
  auto s = make(Provider::Claude, /*with_agent=*/false);  // no program to start
  s->status = SessionStatus::Working;
  s->queue = {{"first", {}}, {"second", {}}};
  std::vector<std::string> failed;
  QObject::connect(s.get(), &Session::delivery_failed,
                   [&](const std::string& text, const std::vector<std::filesystem::path>&) { failed.push_back(text); });
  s->commands().steer_queued(0);
  EXPECT_EQ(queued(*s), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(failed.empty());

  // A message sent from the composer that fails the same way goes back to it.
  s->commands().send("typed", {});
  EXPECT_EQ(failed, std::vector<std::string>{"typed"});
}

TEST_F(Commands, AMirrorHandsItsOperationsToItsHost) {
  auto s = mirror();
  s->status = SessionStatus::Working;
  s->queue = {{"first", {}}, {"second", {}}};
  ThreadCommands& c = s->commands();
  EXPECT_FALSE(c.runs_here());
  EXPECT_TRUE(c.made_on_host());

  c.steer_queued(0);
  c.steer_queued(1);
  c.steer_queued(2);  // no such row: nothing goes
  EXPECT_EQ(link->sent, (std::vector<remote::ClientMessage>{action_on("h1", {Action::SteerQueued{0}}),
                                                             action_on("h1", {Action::SteerQueued{1}})}));
  EXPECT_EQ(queued(*s), (std::vector<std::string>{"first", "second"}));  // the host's state comes back
  EXPECT_TRUE(s->items.empty());

  // The plan switch: the host changes the mode and reports it; the mirror remembers where from.
  link->sent.clear();
  s->permission_mode = PermissionMode::AcceptEdits;
  c.toggle_plan_mode();
  EXPECT_EQ(s->permission_mode, PermissionMode::AcceptEdits);
  EXPECT_EQ(s->mode_before_plan, PermissionMode::AcceptEdits);
  s->permission_mode = PermissionMode::Plan;  // the host's summary
  c.toggle_plan_mode();
  EXPECT_EQ(link->sent, (std::vector<remote::ClientMessage>{action_on("h1", {Action::SetPermissionMode{"plan"}}),
                                                             action_on("h1", {Action::SetPermissionMode{"acceptEdits"}})}));

  // The host records the branch of its own checkout.
  c.continue_on_branch("main");
  EXPECT_FALSE(s->branch);

  // Until the host has made the thread, nothing reaches it: what is offered waits for it.
  link->sent.clear();
  auto pending = mirror(/*made=*/false);
  pending->queue = {{"waiting", {}}};
  EXPECT_FALSE(pending->commands().made_on_host());
  pending->commands().steer_queued(0);
  EXPECT_TRUE(link->sent.empty());
  EXPECT_EQ(queued(*pending), std::vector<std::string>{"waiting"});
  EXPECT_EQ(pending->remote->held, std::vector<Action>{{Action::SteerQueued{0}}});

  // A local thread runs here and sends nothing over a link.
  auto local = make(Provider::Claude);
  EXPECT_TRUE(local->commands().runs_here());
  EXPECT_FALSE(local->commands().made_on_host());
}

TEST_F(Commands, TheBranchASendRecords) {
  struct Case {
    const char* name;
    bool worktree;
    bool planned;
    bool recorded;
  } cases[] = {
      {"in the project's checkout", false, false, true},
      {"in a worktree", true, false, false},
      {"with a worktree planned", false, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto s = make(Provider::Claude);
    s->branch = "main";
    if (k.worktree) s->worktree = Worktree{"/w/app-wt", "feature", "/w/app"};
    if (k.planned) s->worktree_plan = WorktreePlan{};
    const int before = notifications;
    s->commands().continue_on_branch("release");
    EXPECT_EQ(*s->branch, k.recorded ? "release" : "main");
    EXPECT_EQ(notifications, before + (k.recorded ? 1 : 0));
    s->commands().continue_on_branch(*s->branch);  // the same branch again tells nobody
    EXPECT_EQ(notifications, before + (k.recorded ? 1 : 0));
  }
}

TEST_F(Commands, WakeUnsettleAndTheWokeMark) {
  auto s = make(Provider::Claude);
  s->woke = true;
  const int before = notifications;
  s->commands().dismiss_woke();
  EXPECT_FALSE(s->woke);
  s->commands().dismiss_woke();  // already gone: nobody is told
  EXPECT_EQ(notifications, before + 1);

  s->snoozed_until = 9'000;
  s->commands().wake(5'000);
  EXPECT_FALSE(s->snoozed_until);
  EXPECT_EQ(s->updated, 5'000u);
  s->settled = true;
  s->settled_at = 4'000;
  s->commands().unsettle(6'000);
  EXPECT_FALSE(s->settled);
  EXPECT_FALSE(s->settled_at);

  // A mirror's host hears of both.
  auto m = mirror();
  m->snoozed_until = 9'000;
  m->commands().wake(5'000);
  m->commands().unsettle(6'000);
  EXPECT_EQ(link->sent, (std::vector<remote::ClientMessage>{action_on("h1", {Action::Snooze{std::nullopt}}),
                                                             action_on("h1", {Action::Unsettle{}})}));
  EXPECT_EQ(m->snoozed_until, 9'000u);  // until the host reports the thread awake
}

TEST_F(Commands, FoldStateAndTheQuestionStepKeptWithTheThread) {
  auto s = make(Provider::Claude);
  s->items.push_back({item::User{"hi", {}, 1}});
  s->items.push_back({item::TurnEnd{}});
  s->notify();
  s->commands().toggle_turn_folded(1);
  EXPECT_EQ(s->unfolded_turns, std::set<std::size_t>{1});
  s->commands().toggle_turn_folded(0);  // not a turn's end
  s->commands().toggle_turn_folded(9);
  EXPECT_EQ(s->unfolded_turns, std::set<std::size_t>{1});
  s->commands().toggle_turn_folded(1);
  EXPECT_TRUE(s->unfolded_turns.empty());

  // A tool entry's details open and close; the transcript hears which item changed.
  feed(*s,
       {R"({"type":"control_request","request_id":"q1","request":{"subtype":"can_use_tool","tool_name":"AskUserQuestion","tool_use_id":"t9",
            "input":{"questions":[{"question":"Colour?","options":[{"label":"Red"},{"label":"Blue"}]},
                                  {"question":"Size?","options":[{"label":"S"},{"label":"L"}]}]}}})"});
  const std::size_t card = s->items.size() - 1;
  ASSERT_TRUE(s->items[card].as<item::Tool>());
  s->commands().toggle_tool_expanded(card);
  EXPECT_TRUE(s->items[card].as<item::Tool>()->view_flag);
  EXPECT_EQ(changes.back().changed, std::vector<std::size_t>{card});
  s->commands().toggle_tool_expanded(0);  // not a tool: nothing flips
  s->commands().toggle_tool_expanded(card);
  EXPECT_FALSE(s->items[card].as<item::Tool>()->view_flag);

  // The question card steps back to the question before, never before the first.
  ASSERT_TRUE(s->commands().toggle_question_option(card, 0));
  s->commands().advance_question(card);
  ASSERT_EQ(s->items[card].as<item::Tool>()->questions->shown, 1u);
  s->commands().previous_question(card);
  EXPECT_EQ(s->items[card].as<item::Tool>()->questions->shown, 0u);
  EXPECT_EQ(changes.back().changed, std::vector<std::size_t>{card});
  s->commands().previous_question(card);
  EXPECT_EQ(s->items[card].as<item::Tool>()->questions->shown, 0u);
}

}  // namespace
}  // namespace qc
