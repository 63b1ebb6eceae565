// What the dock shows, from a thread's items: the waiting request, the task list, the notices.
#include <gtest/gtest.h>

#include "json/json.h"
#include "ui/chat/dock/dock_facts.h"

namespace qc::dock {
namespace {

TimelineItem tool_item(std::string name, std::string_view input = "{}", bool waiting = false) {
  item::Tool t;
  t.name = std::move(name);
  t.input = *json::read(input).value;
  if (waiting) t.permission = PermissionRequest{"r", {}, {}, PermissionState::Pending};
  return TimelineItem{t};
}

TimelineItem asking() {
  TimelineItem i = tool_item("AskUserQuestion", "{}", true);
  i.as<item::Tool>()->questions = QuestionSet{};
  return i;
}

TimelineItem linked(std::string name, std::string task) {
  TimelineItem i = tool_item(std::move(name));
  i.as<item::Tool>()->background_task_id = std::move(task);
  return i;
}

BackgroundTask task(std::string id, std::string label = std::string(kDefaultTaskDescription)) {
  return BackgroundTask{std::move(id), {}, std::move(label)};
}

TEST(DockFacts, TheRequestCardThatApplies) {
  Items items{tool_item("Read"), asking(), tool_item("Bash", "{}", true), tool_item("Bash", "{}", true)};
  auto f = dock_facts(items);
  EXPECT_EQ(f.pending_approval, 2u);
  EXPECT_EQ(f.pending_approvals, 2u);
  EXPECT_EQ(f.pending_question, 1u);
  EXPECT_EQ(request_card(f), RequestCard::Approval);  // the approval wins over the question

  items = {tool_item("ExitPlanMode", R"({"plan":"# Do it"})", true)};
  f = dock_facts(items);
  EXPECT_EQ(request_card(f), RequestCard::PlanReady);
  EXPECT_EQ(f.ready_plan, "# Do it");

  items = {TimelineItem{item::Question{"Pick", std::nullopt, {"a"}, false, std::string("a"), ""}},
           TimelineItem{item::Question{"Pick again", std::nullopt, {"a"}, false, std::nullopt, ""}}};
  f = dock_facts(items);
  EXPECT_EQ(f.open_extension_question, 1u);
  EXPECT_EQ(request_card(f), RequestCard::ExtensionQuestion);
  EXPECT_EQ(request_card(dock_facts({})), RequestCard::None);

  EXPECT_FALSE(shows_stash_badge(false, dock_facts({tool_item("Bash", "{}", true)})));
  EXPECT_TRUE(shows_stash_badge(false, dock_facts({})));
}

TEST(DockFacts, TodoListAndItsSummary) {
  const Items items{
      tool_item("TodoWrite", R"({"todos":[{"content":"old","status":"pending"}]})"),
      tool_item("TodoWrite", R"({"todos":[{"content":"A","status":"completed","activeForm":"Doing A"},
                                     {"content":"B","status":"in_progress","activeForm":"Doing B"},
                                     {"content":"C","status":"in_progress","activeForm":3},
                                     {"content":"D"}]})")};
  const auto todos = agent_todos(items);  // only the later list; C has no usable text
  ASSERT_EQ(todos.size(), 3u);
  EXPECT_EQ(todos[0], (Todo{"A", Todo::Status::Completed}));
  EXPECT_EQ(todos[1], (Todo{"Doing B", Todo::Status::InProgress}));
  EXPECT_EQ(todos[2], (Todo{"D", Todo::Status::Pending}));
  auto s = task_summary(todos);
  EXPECT_EQ(s.current, "Doing B");
  EXPECT_EQ(s.count, "1/3");
  EXPECT_FALSE(s.all_done);
  EXPECT_TRUE(s.progress_strip);

  std::vector<Todo> done(5, Todo{"x", Todo::Status::Completed});
  EXPECT_FALSE(shows_task_summary(dock_facts({}), done, false));
  EXPECT_TRUE(shows_task_summary(dock_facts({}), done, true));
  EXPECT_TRUE(task_summary(done).all_done);
  EXPECT_FALSE(task_summary(std::vector<Todo>(11, Todo{"x"})).progress_strip);
  EXPECT_FALSE(task_summary(std::vector<Todo>(1, Todo{"x"})).progress_strip);
  EXPECT_FALSE(shows_task_summary(dock_facts({tool_item("Bash", "{}", true)}), todos, true));
}

TEST(DockFacts, RunningTasksText) {
  const Items items{linked("Agent", "t1"), linked("Bash", "t2"), linked("Agent", "t3"), linked("Monitor", "t4")};
  struct Case {
    std::vector<BackgroundTask> tasks;
    std::string text;
    bool waiting;
  } cases[] = {
      {{task("t2")}, "Running a command", false},
      {{task("t2", "npm test")}, "Running: npm test", false},
      {{task("t1")}, "Waiting on a subagent", true},
      {{task("t1", "review")}, "Waiting on subagent review", true},
      {{task("t1"), task("t3"), task("t2")}, "Waiting on 2 subagents and 1 command", true},
      {{task("t2"), task("t4"), task("x"), task("y"), task("z")},
       "Waiting on 1 command, 1 monitor and 3 background tasks", true},
      {{task("x"), task("y")}, "Running 2 background tasks", false},
  };
  for (const auto& c : cases) {
    const auto r = running_tasks_summary(items, c.tasks);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.waiting, c.waiting);
    EXPECT_EQ(r.labels.has_value(), c.tasks.size() > 1);
  }
}

TEST(DockFacts, NoticesInOrder) {
  NoticeInputs in;
  in.now_ms = 1000;
  in.limit_resets = 2000;
  in.recorded_branch = "main";
  in.current_branch = "feature";
  in.composer_text = "  \n";
  auto notices = dock_notices({}, {task("t")}, in);
  ASSERT_EQ(notices.size(), 2u);  // no branch notice while there is nothing to send
  EXPECT_EQ(notices[0].kind, DockNotice::Kind::RunningTasks);
  EXPECT_EQ(notices[1].kind, DockNotice::Kind::UsageLimit);
  in.composer_text = "ship it";
  in.limit_resets = 1000;  // not in the future
  notices = dock_notices({}, {}, in);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, DockNotice::Kind::BranchChanged);
  in.current_branch = "main";
  EXPECT_TRUE(dock_notices({}, {}, in).empty());
}

}  // namespace
}  // namespace qc::dock
