// The delegation tools as an agent's calls reach them through the tool router, with the module
// registered as the program registers it: routing and its errors, the child thread and its card
// line, task_status and task_cancel, and the waiting delegate_task.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include "delegation/delegated_tasks.h"
#include "delegation/delegation_module.h"
#include "device/device_module.h"
#include "mcp/tool_registry.h"
#include "modules/module_host.h"
#include "session/support/session_fixture.h"
#include "workspace/thread_status.h"
#include "workspace/tool_router.h"
#include "workspace/workspace_fixture.h"

namespace qc::test {
namespace {

using json::Value;

// One reply channel whose answer the test reads without waiting.
struct Answer {
  std::shared_ptr<mcp::detail::ReplyState> state = std::make_shared<mcp::detail::ReplyState>();
  mcp::RouterReply reply() { return mcp::RouterReply(mcp::ToolReply(state)); }
  std::optional<mcp::ToolAnswer> now() {
    std::lock_guard lock(state->mu);
    return state->answer;
  }
};

class Delegation : public WorkspaceFixture {
 protected:
  modules::ModuleHost pool;
  DelegatedTasks* tasks = nullptr;
  std::unique_ptr<Workspace> w;
  std::unique_ptr<ToolRouter> router;
  std::map<std::string, int> codes;  // status codes the test sets by thread id
  std::vector<ProviderInstance> instances;
  Session* parent = nullptr;

  void SetUp() override {
    ProviderInstance claude;
    claude.id = "claude";
    claude.kind = Provider::Claude;
    ProviderInstance other;
    other.id = "claude-work";
    other.kind = Provider::Claude;
    other.name = "Work";
    ProviderInstance pi;
    pi.id = "pi";
    pi.kind = Provider::Pi;
    ProviderInstance off;
    off.id = "off";
    off.enabled = false;
    instances = {claude, other, pi, off};
    pool.emplace<mcp::ToolRegistry>();
    pool.add(std::make_unique<DelegationServices>(DelegationServices{[this] { return instances; }, {}}));
    pool.add_module(std::make_unique<DelegationModule>());
    pool.add_module(std::make_unique<DeviceModule>());
    tasks = pool.find<DelegatedTasks>();
    std::filesystem::create_directories(root.path() / "project");
    w = start_with_rules((root.path() / "project").string());
    parent = w->active();
    ASSERT_NE(parent, nullptr);
    parent->model = "opus";
    parent->permission_mode = PermissionMode::AcceptEdits;
    parent->reasoning = ReasoningChoice{ReasoningChoice::Kind::Level, ReasoningLevel::High};
    parent->fast_mode = true;
  }

  std::unique_ptr<Workspace> start_with_rules(std::string project) {
    auto s = services();
    s.modules = &pool;
    s.status_code = [this](const Session& session) {
      auto it = codes.find(session.id);
      return it != codes.end() ? it->second : status_code(session);
    };
    s.notice_tools = [] { return NoticeTools{}; };
    auto workspace = std::make_unique<Workspace>(std::move(project), std::move(s));
    pool.add_shared(*workspace);
    router = std::make_unique<ToolRouter>(*workspace, *pool.find<mcp::ToolRegistry>());
    workspace->start();
    jobs.wait_idle();
    return workspace;
  }

  // The parent's pending delegate_task call, as its agent's output puts it in the timeline.
  void pending_call(const std::string& task) {
    parent->push_tool_item("toolu_1", "mcp__quorline-code__delegate_task", Value::object({{"task", task}}));
    auto* tool = parent->items.back().as<item::Tool>();
    tool->subagent = SubagentProgress{};
  }

  mcp::ToolAnswer call(Session* caller, const std::string& tool, Value arguments) {
    Answer a;
    router->route(caller ? caller->id : "no-such-thread", tool, arguments, a.reply());
    auto got = a.now();
    EXPECT_TRUE(got) << tool << " was not answered at once";
    return got ? *got : mcp::ToolAnswer(Failure("unanswered"));
  }

  Session* delegate(Value arguments) {
    auto answer = call(parent, "delegate_task", std::move(arguments));
    EXPECT_TRUE(answer) << answer.error().text();
    if (!answer) return nullptr;
    return w->find_thread((*answer)["taskId"].get<std::string>());
  }

  // Ends the child's turn as its agent would: a reply, then the turn's end.
  void finish(Session* child, int code, const std::string& reply = "All done.") {
    if (!reply.empty()) child->push_assistant_item(reply);
    codes[child->id] = code;
    child->notify();
  }
};

TEST_F(Delegation, RoutingRefusesWithTheTextsAgentsSee) {
  Session* child = delegate(Value::object({{"task", "Look around"}}));
  ASSERT_NE(child, nullptr);
  struct Case {
    Session* caller;
    std::string tool;
    Value arguments;
    std::string error;
  };
  const std::vector<Case> cases = {
      {nullptr, "delegate_task", Value::object({{"task", "x"}}), "The thread calling this is gone from Quorline Rido."},
      {child, "orchestrator_capabilities", Value::object(),
       "A subagent can't delegate tasks of its own; do the work yourself."},
      {child, "no_such_tool", Value::object(), "Quorline Rido has no tool named no_such_tool."},
      {parent, "mcp__quorline-code__frobnicate", Value::object(),
       "Quorline Rido has no tool named mcp__quorline-code__frobnicate."},
      // The device tools have a handler of their own, which has no device host to ask yet.
      {parent, "device_open", Value::object({{"platform", "ios"}}), "Quorline Rido has no tool named device_open."},
      {child, "mcp__quorline_code__device_list", Value::object(),
       "Quorline Rido has no tool named mcp__quorline_code__device_list."},
      {parent, "delegate_task", Value::object({{"task", "   "}}), "delegate_task needs a task."},
      {parent, "delegate_task", Value::object({{"task", 7}}), "delegate_task needs a task."},
      {parent, "delegate_task", Value::object({{"task", "x"}, {"target", {{"providerInstanceId", " gone "}}}}),
       "There's no provider instance \"gone\"; orchestrator_capabilities lists them."},
      {parent, "delegate_task", Value::object({{"task", "x"}, {"target", {{"providerInstanceId", "off"}}}}),
       "The provider instance \"off\" is turned off in Quorline Rido's settings."},
      {parent, "task_status", Value::object(), "Name the task with taskId."},
      {parent, "task_cancel", Value::object({{"taskId", 5}}), "Name the task with taskId."},
      {parent, "task_status", Value::object({{"taskId", ""}}), "This thread delegated no task ."},
      {parent, "mcp__quorline_code__task_status", Value::object({{"taskId", " " + child->id + " "}}),
       "This thread delegated no task  " + child->id + " ."},
      {parent, "task_status", Value::object({{"taskId", parent->id}}), "This thread delegated no task " + parent->id + "."},
  };
  const std::size_t threads_before = w->threads().size();
  for (const auto& c : cases) {
    auto answer = call(c.caller, c.tool, c.arguments);
    ASSERT_FALSE(answer) << c.tool << " " << c.arguments.dump();
    EXPECT_EQ(answer.error().text(), c.error) << c.tool << " " << c.arguments.dump();
  }
  EXPECT_EQ(w->threads().size(), threads_before) << "a refused call made a thread";
}

// A jcode agent calls the tools in its own protocol: the same router and handlers answer, and the
// answer goes back to its thread's agent as the tool's result.
TEST_F(Delegation, AJcodeAgentsOwnCallsGoThroughTheRouterToo) {
  const auto project = w->project_of(parent);
  ASSERT_TRUE(project);
  auto made = std::make_unique<Session>("t-jcode", test_setup(Provider::Jcode), 0, w->session_services());
  RecordedInput input;
  made->attach_agent(std::make_unique<RecordedInput>(input));
  jcode_protocol(*made).session = "own";
  Session* jcode = w->add_thread(*project, std::move(made));

  emit jcode->app_tool_called(AppToolCall{"k1", "mcp__quorline-code__orchestrator_capabilities", Value::object()});
  ASSERT_EQ(input.lines->size(), 1u);
  const Value& answer = input.lines->back();
  EXPECT_EQ(answer["req"], "tool_result");
  EXPECT_EQ(answer["call_id"], "k1");
  EXPECT_EQ(answer["error"], nullptr);
  EXPECT_NE(answer["output"].get<std::string>().find("\"providerInstances\""), std::string::npos) << answer.dump();

  emit jcode->app_tool_called(AppToolCall{"k2", "frobnicate", Value::object()});
  ASSERT_EQ(input.lines->size(), 2u);
  EXPECT_EQ(input.lines->back()["error"], "Quorline Rido has no tool named frobnicate.");
}

TEST_F(Delegation, ChildInheritsByInstanceAndKindAndJoinsTheParentsCard) {
  pending_call("Count the files\nin every folder");
  Session* same = delegate(Value::object({{"task", "Count the files\nin every folder"}}));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->title, "Count the files");
  EXPECT_EQ(same->model, std::optional<std::string>("opus"));
  EXPECT_EQ(same->permission_mode, PermissionMode::AcceptEdits);
  EXPECT_TRUE(same->fast_mode);
  EXPECT_EQ(same->reasoning, parent->reasoning);
  EXPECT_EQ(same->cwd, parent->cwd);
  ASSERT_TRUE(same->delegation);
  EXPECT_EQ(same->delegation->parent, parent->id);
  EXPECT_EQ(w->project_of(same), w->project_of(parent));
  const auto& members = parent->items.back().as<item::Tool>()->subagent->members;
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].id, same->id);
  EXPECT_EQ(members[0].status, "running");
  EXPECT_EQ(members[0].kind, std::nullopt) << "the caller's own agent gets no label";

  // Another instance of the same kind keeps the permission mode only; another kind keeps nothing.
  Session* work = delegate(Value::object(
      {{"task", "t"}, {"title", std::string(300, 'x')}, {"target", {{"providerInstanceId", "claude-work"}, {"model", "haiku"}}}}));
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->title, std::string(300, 'x')) << "a given title is never cut";
  EXPECT_EQ(work->permission_mode, PermissionMode::AcceptEdits);
  EXPECT_FALSE(work->fast_mode);
  EXPECT_EQ(work->model, std::optional<std::string>("haiku"));
  Session* pi = delegate(Value::object({{"task", std::string(300, 'y')}, {"target", {{"providerInstanceId", "pi"}}}}));
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->title, std::string(200, 'y'));
  EXPECT_EQ(pi->provider, Provider::Pi);
  EXPECT_EQ(pi->permission_mode, PermissionMode::Default);
  EXPECT_EQ(pi->model, std::nullopt);

  // A target that is no object runs like no target at all.
  Session* plain = delegate(Value::object({{"task", "t"}, {"target", "pi"}}));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->instance, parent->instance);

  EXPECT_EQ(delegated_agent_label(false, "  ", Provider::Pi, std::string("m1")), std::optional<std::string>("Pi \xC2\xB7 m1"));
  EXPECT_EQ(delegated_agent_label(false, "Work", Provider::Claude, std::nullopt), std::optional<std::string>("Work"));
}

TEST_F(Delegation, StatusAndCancelMarkTheTaskDelivered) {
  Session* child = delegate(Value::object({{"task", "Check"}}));
  ASSERT_NE(child, nullptr);
  codes[child->id] = 0;
  auto running = call(parent, "task_status", Value::object({{"taskId", child->id}}));
  ASSERT_TRUE(running);
  EXPECT_EQ((*running)["status"], "running");
  EXPECT_FALSE(child->delegation->delivered) << "a running task still reports when it ends";

  auto cancelled = call(parent, "task_cancel", Value::object({{"taskId", child->id}}));
  ASSERT_TRUE(cancelled);
  EXPECT_EQ((*cancelled)["status"], "cancel_requested");
  EXPECT_TRUE(child->delegation->delivered);
  EXPECT_TRUE(child->delegation->cancelled);

  Session* done = delegate(Value::object({{"task", "Other"}}));
  finish(done, 3, "");
  const auto user_items = [&] {
    std::size_t n = 0;
    for (const auto& i : parent->items) n += i.is<item::User>();
    return n + parent->queue.size();
  };
  const std::size_t before = user_items();
  auto failed = call(parent, "task_cancel", Value::object({{"taskId", done->id}}));
  ASSERT_TRUE(failed);
  EXPECT_EQ((*failed)["status"], "failed") << "an ended task is not touched";
  EXPECT_FALSE(done->delegation->cancelled);
  EXPECT_EQ(user_items(), before);
}

TEST_F(Delegation, FinishedChildReportsToAnIdleParentOnce) {
  Session* child = delegate(Value::object({{"task", "Report back"}}));
  ASSERT_NE(child, nullptr);
  finish(child, 2, "The answer is 42.");
  ASSERT_TRUE(child->delegation->delivered);
  const std::string expected = "[Quorline Rido] Delegated task " + child->id +
                               " (\"Report back\") completed. Its final answer:\n\nThe answer is 42.";
  auto sent = [&] {
    std::size_t n = 0;
    for (const auto& i : parent->items)
      if (const auto* u = i.as<item::User>(); u && u->text == expected) ++n;
    for (const auto& q : parent->queue) n += q.text == expected;
    return n;
  };
  EXPECT_EQ(sent(), 1u);
  child->notify();  // a later change finds the task delivered
  EXPECT_EQ(sent(), 1u);

  Session* silent = delegate(Value::object({{"task", "Fail quietly"}}));
  finish(silent, 3, "");
  bool found = false;
  for (const auto& i : parent->items)
    if (const auto* u = i.as<item::User>(); u && u->text.ends_with("(\"Fail quietly\") failed. It gave no answer.")) found = true;
  for (const auto& q : parent->queue) found = found || q.text.ends_with("failed. It gave no answer.");
  EXPECT_TRUE(found);
}

TEST_F(Delegation, WaitEndsOnceByTheChildOrTheTimer) {
  // Answered by the child's end: no message to the parent, the timer later finds nothing.
  Answer waiting;
  pending_call("Wait for me");
  router->route(parent->id, "delegate_task",
                      Value::object({{"task", "Wait for me"}, {"mode", "wait"}, {"timeoutMs", 150}}), waiting.reply());
  EXPECT_EQ(tasks->wait_count(), 1u);
  Session* child = w->threads().back();
  ASSERT_TRUE(child->delegation);
  codes[child->id] = 1;  // a question keeps the wait
  child->notify();
  EXPECT_EQ(tasks->wait_count(), 1u);
  finish(child, 2, "Finished waiting.");
  auto answer = waiting.now();
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((**answer)["status"], "completed");
  EXPECT_EQ((**answer)["waitTimedOut"], false);
  EXPECT_EQ((**answer)["summary"], "Finished waiting.");
  EXPECT_EQ(tasks->wait_count(), 0u);
  for (const auto& q : parent->queue) {
    EXPECT_EQ(q.text.find("[Quorline Rido] Delegated task"), std::string::npos);
  }
  for (const auto& i : parent->items) {
    if (const auto* u = i.as<item::User>()) {
      EXPECT_EQ(u->text.find("[Quorline Rido] Delegated task"), std::string::npos);
    }
  }

  // Answered by the timer: timed out, the child goes on.
  Answer timed;
  router->route(parent->id, "delegate_task", Value::object({{"task", "Slow"}, {"mode", "wait"}, {"timeoutMs", 60.9}}),
                      timed.reply());
  Session* slow = w->threads().back();
  codes[slow->id] = 0;
  QElapsedTimer clock_timer;
  clock_timer.start();
  while (tasks->wait_count() > 0 && clock_timer.elapsed() < 5000) QCoreApplication::processEvents();
  auto late = timed.now();
  ASSERT_TRUE(late && *late);
  EXPECT_EQ((**late)["waitTimedOut"], true);
  EXPECT_EQ((**late)["status"], "running");
  EXPECT_FALSE(slow->delegation->delivered);

  // Any other mode answers at once.
  auto at_once = call(parent, "delegate_task", Value::object({{"task", "Now"}, {"mode", "WAIT"}}));
  ASSERT_TRUE(at_once);
  EXPECT_EQ((*at_once)["waitTimedOut"], false);
}

TEST(DelegationRules, WaitDurationsAndTheirCeilings) {
  using std::chrono::milliseconds;
  struct Case {
    Value arguments;
    Provider caller;
    long long ms;
  };
  const std::vector<Case> cases = {
      {Value::object({{"timeoutMs", 5000}}), Provider::Claude, 5000},
      {Value::object(), Provider::Jcode, 100'000},
      {Value::object(), Provider::Pi, 270'000},
      {Value::object(), Provider::Claude, 600'000},
      {Value::object({{"timeoutMs", 3'600'000}}), Provider::Claude, 1'800'000},
      {Value::object({{"timeoutMs", 0}}), Provider::Claude, 600'000},
      {Value::object({{"timeoutMs", -5}}), Provider::Claude, 600'000},
      {Value::object({{"timeoutMs", "5000"}}), Provider::Claude, 600'000},
      {Value::object({{"timeoutMs", true}}), Provider::Claude, 600'000},
      {Value::object({{"timeoutMs", 1500.9}}), Provider::Claude, 1500},
      {Value::object({{"timeoutMs", 1e300}}), Provider::Pi, 270'000},
      {Value::array(), Provider::Claude, 600'000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(delegation_wait_duration(c.arguments, c.caller), milliseconds(c.ms)) << c.arguments.dump();
}

TEST_F(Delegation, SummaryIsCutAtACharacterBoundary) {
  Session* child = delegate(Value::object({{"task", "Write a lot"}}));
  ASSERT_NE(child, nullptr);
  std::string text(39999, 'a');
  text += "\xC3\xA9";  // "é" across byte 40,000
  text += std::string(10000, 'b');
  child->push_assistant_item(text);
  child->push_assistant_item("   ");  // blank replies do not count
  const auto summary = task_summary(*child);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->substr(0, 39999), std::string(39999, 'a'));
  EXPECT_EQ(summary->substr(39999),
            "\n\n[Cut short; task_status has the same text. The subagent's thread has the rest.]");
}

TEST_F(Delegation, CapabilitiesNameInstancesByKindWhenBlank) {
  Session* child = delegate(Value::object({{"task", "x"}}));
  ASSERT_NE(child, nullptr);
  parent->model.reset();
  const std::vector<CapabilityInstance> usable = {{"claude", Provider::Claude, "  ", {{"opus", "Opus", "Most capable"}}},
                                                  {"pi", Provider::Pi, "My Pi", {}}};
  const Value answer = orchestrator_capabilities_json(*parent, usable);
  EXPECT_EQ(json::write_compact(answer),
            R"({"current":{"providerInstanceId":"claude","model":null,"activeModel":null},"providerInstances":[)"
            R"({"providerInstanceId":"claude","kind":"claude","name":"Claude","models":[{"id":"opus","name":"Opus","detail":"Most capable"}]},)"
            R"({"providerInstanceId":"pi","kind":"pi","name":"My Pi","models":[]}],)"
            R"("tools":["delegate_task","task_status","task_cancel","orchestrator_capabilities"]})");
}

}  // namespace
}  // namespace qc::test
