// Threads that a linked machine runs: each operation on a mirror goes out as its one thread action
// and changes nothing here, it is refused where the user sees it while the link is not welcomed,
// messages are created, sent, queued and held as the host's state asks, and the host's reports
// are applied in place.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QtCore/QCoreApplication>

#include <filesystem>
#include <fstream>
#include <functional>

#include "jobs/jobs.h"
#include "remote/protocol/server_message.h"
#include "session/link_uploads.h"
#include "session/mirror_applier.h"
#include "session/mirror_commands.h"
#include "session/queue_helpers.h"
#include "session/support/recorded_link.h"
#include "session/support/session_fixture.h"
#include "session/thread_commands.h"
#include "session/thread_detail.h"

namespace qc {
namespace {

using test::action_on;
using Action = remote::ThreadAction;
using Messages = std::vector<remote::ClientMessage>;

constexpr const char* kRefusal = "Studio isn't connected; nothing was sent.";

class Mirror : public test::SessionFixture {
 protected:
  std::shared_ptr<test::RecordedLink> link = std::make_shared<test::RecordedLink>();
  std::vector<std::string> refusals;
  std::vector<std::string> returned;  // texts handed back to the composer

  std::unique_ptr<Session> mirror(std::optional<std::string> thread = std::string("h1")) {
    auto s = make(Provider::Claude, /*with_agent=*/false);
    s->remote = test::link_through(link, std::move(thread));
    follow(*s);
    return s;
  }

  void follow(Session& s) {
    QObject::connect(&s, &Session::link_refused, [this](const std::string& m) { refusals.push_back(m); });
    QObject::connect(&s, &Session::delivery_failed,
                     [this](const std::string& text, const std::vector<std::filesystem::path>&) {
                       returned.push_back(text);
                     });
  }

  static std::vector<std::string> queued(const Session& s) {
    std::vector<std::string> out;
    for (const auto& q : s.queue) out.push_back(q.text);
    return out;
  }
};

TEST_F(Mirror, EachOperationWritesItsActionChangesNothingHereAndIsRefusedWhileTheLinkIsDown) {
  struct Case {
    const char* name;
    std::function<void(ThreadCommands&)> run;
    Action action;
    const char* frame;  // the action as the link writes it
  } cases[] = {
      {"remove a queued message", [](ThreadCommands& c) { c.remove_queued(1); }, {Action::RemoveQueued{1}},
       R"({"action":"remove_queued","ix":1})"},
      {"steer a queued message", [](ThreadCommands& c) { c.steer_queued(1); }, {Action::SteerQueued{1}},
       R"({"action":"steer_queued","ix":1})"},
      {"interrupt", [](ThreadCommands& c) { c.interrupt(); }, {Action::Interrupt{}},
       R"({"action":"interrupt"})"},
      {"stop a task", [](ThreadCommands& c) { c.stop_task("t7"); }, {Action::StopTask{"t7"}},
       R"({"action":"stop_task","task_id":"t7"})"},
      {"stop a task from the panel", [](ThreadCommands& c) { c.stop_target({StopTarget::Kind::Task, "t8"}); },
       {Action::StopTask{"t8"}},
       R"({"action":"stop_task","task_id":"t8"})"},
      {"stop the turn from the panel", [](ThreadCommands& c) { c.stop_target({StopTarget::Kind::Turn, ""}); },
       {Action::Interrupt{}},
       R"({"action":"interrupt"})"},
      {"a tool to the background", [](ThreadCommands& c) { c.move_to_background(3); }, {Action::Background{3}},
       R"({"action":"background","ix":3})"},
      {"a model", [](ThreadCommands& c) { c.set_model("opus"); }, {Action::SetModel{"opus"}},
       R"({"action":"set_model","model":"opus"})"},
      {"the default model", [](ThreadCommands& c) { c.set_model(std::nullopt); }, {Action::SetModel{std::nullopt}},
       R"({"action":"set_model","model":null})"},
      {"reasoning", [](ThreadCommands& c) { c.set_reasoning(ReasoningChoice::ultrathink()); },
       {Action::SetReasoning{"ultrathink"}},
       R"({"action":"set_reasoning","reasoning":"ultrathink"})"},
      {"fast mode", [](ThreadCommands& c) { c.set_fast_mode(true); }, {Action::SetFastMode{true}},
       R"({"action":"set_fast_mode","on":true})"},
      {"an access mode", [](ThreadCommands& c) { c.choose_access_mode(PermissionMode::AcceptEdits); },
       {Action::SetPermissionMode{"acceptEdits"}},
       R"({"action":"set_permission_mode","mode":"acceptEdits"})"},
      {"plan mode", [](ThreadCommands& c) { c.toggle_plan_mode(); }, {Action::SetPermissionMode{"plan"}},
       R"({"action":"set_permission_mode","mode":"plan"})"},
      {"a permission", [](ThreadCommands& c) { c.answer_permission(2, PermissionDecision::Always); },
       {Action::Permission{2, "always"}},
       R"({"action":"permission","ix":2,"decision":"always"})"},
      {"skip questions", [](ThreadCommands& c) { c.skip_questions(2); }, {Action::AskSkip{2}},
       R"({"action":"ask_skip","ix":2})"},
      {"answers", [](ThreadCommands& c) { c.submit_question_answers(2, {"Red", std::nullopt}); },
       {Action::AskSubmit{2, {"Red", ""}}},
       R"({"action":"ask_submit","ix":2,"answers":["Red",""]})"},
      {"an option", [](ThreadCommands& c) { c.choose_question_option(4, 1); }, {Action::Answer{4, 1}},
       R"({"action":"answer","ix":4,"option":1})"},
      {"rename", [](ThreadCommands& c) { c.rename("  Ship it \n"); }, {Action::Rename{"Ship it"}},
       R"({"action":"rename","title":"Ship it"})"},
      {"pin", [](ThreadCommands& c) { c.pin(true); }, {Action::Pin{true}},
       R"({"action":"pin","pinned":true})"},
      {"unpin", [](ThreadCommands& c) { c.pin(false); }, {Action::Pin{false}},
       R"({"action":"pin","pinned":false})"},
      {"snooze", [](ThreadCommands& c) { c.snooze(1'700'000'000'000, 5'000); },
       {Action::Snooze{1'700'000'000'000}},
       R"({"action":"snooze","until":1700000000000})"},
      {"wake", [](ThreadCommands& c) { c.wake(5'000); }, {Action::Snooze{std::nullopt}},
       R"({"action":"snooze","until":null})"},
      {"unsettle", [](ThreadCommands& c) { c.unsettle(5'000); }, {Action::Unsettle{}},
       R"({"action":"unsettle"})"},
      {"schedule a resume", [](ThreadCommands& c) { c.schedule_resume(9'000); }, {Action::ScheduleResume{9'000}},
       R"({"action":"schedule_resume","at":9000})"},
      {"cancel a resume", [](ThreadCommands& c) { c.cancel_resume(); }, {Action::CancelResume{}},
       R"({"action":"cancel_resume"})"},
      {"delete", [](ThreadCommands& c) { c.announce_delete(); }, {Action::Delete{}},
       R"({"action":"delete"})"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (bool up : {true, false}) {
      SCOPED_TRACE(up ? "welcomed" : "not welcomed");
      link->sent.clear();
      link->up = up;
      refusals.clear();
      auto s = mirror();
      s->status = SessionStatus::Working;
      s->queue = {{"first", {}}, {"second", {}}};
      s->snoozed_until = 8'000;
      s->settled = true;
      const SavedThread before = s->to_record();
      const int notified = notifications;
      k.run(s->commands());
      EXPECT_EQ(s->to_record(), before);
      EXPECT_EQ(notifications, notified);
      if (up) {
        EXPECT_EQ(link->sent, Messages{action_on("h1", k.action)});
        EXPECT_EQ(link->frames(),
                  std::vector<std::string>{std::string(R"({"type":"action","thread":"h1","action":)") + k.frame + "}"});
        const auto back = remote::ClientMessage::from_json(link->frames()[0]);  // as the host reads it
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, link->sent[0]);
        EXPECT_TRUE(refusals.empty());
      } else {
        EXPECT_TRUE(link->sent.empty());
        EXPECT_EQ(refusals, std::vector<std::string>{kRefusal});
      }
    }
  }
}

TEST_F(Mirror, SettlingMarksTheMirrorSettledAndADeleteTheLinkRefusesKeepsTheThread) {
  auto s = mirror();
  s->pinned = true;
  s->woke = true;
  s->commands().settle();
  EXPECT_EQ(link->sent, Messages{action_on("h1", {Action::Settle{}})});
  EXPECT_TRUE(s->settled);
  EXPECT_FALSE(s->pinned);
  EXPECT_TRUE(s->settled_at);
  EXPECT_FALSE(s->woke);
  EXPECT_EQ(s->status, SessionStatus::Idle);  // no agent of its own to stop

  link->up = false;
  link->sent.clear();
  auto t = mirror();
  t->pinned = true;
  t->commands().settle();
  EXPECT_FALSE(t->settled);
  EXPECT_TRUE(t->pinned);
  EXPECT_FALSE(t->commands().announce_delete());
  EXPECT_TRUE(link->sent.empty());
  EXPECT_EQ(refusals, (std::vector<std::string>{kRefusal, kRefusal}));
}

TEST_F(Mirror, MessagesGoAsSendOrQueueByTheHostsState) {
  struct Case {
    const char* name;
    SessionStatus status;
    bool queue;  // the composer's queue, else its send
    Action action;
    bool user_item;
    std::vector<std::string> queued;
  } cases[] = {
      {"send to an idle thread", SessionStatus::Idle, false, {Action::Send{"hi", {}}}, true, {}},
      {"send into a running turn", SessionStatus::Working, false, {Action::Send{"hi", {}}}, true, {}},
      {"queue behind a running turn", SessionStatus::Working, true, {Action::Queue{"hi", {}}}, false, {"hi"}},
      {"queue to an idle thread", SessionStatus::Idle, true, {Action::Send{"hi", {}}}, true, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    link->sent.clear();
    auto s = mirror();
    s->status = k.status;
    if (k.queue)
      s->commands().queue("hi", {});
    else
      s->commands().send("hi", {});
    s->commands().send("   ", {});  // blank: dropped
    EXPECT_EQ(link->sent, Messages{action_on("h1", k.action)});
    const std::string tag = k.queue && k.status == SessionStatus::Working ? "queue" : "send";
    EXPECT_EQ(link->frames(), std::vector<std::string>{R"({"type":"action","thread":"h1","action":{"action":")" + tag +
                                                       R"(","text":"hi","attachments":[]}})"});
    EXPECT_EQ(s->items.size(), k.user_item ? 1u : 0u);
    if (k.user_item) {
      EXPECT_EQ(s->items[0].as<item::User>()->text, "hi");
      EXPECT_EQ(s->status, SessionStatus::Working);
    }
    EXPECT_EQ(queued(*s), k.queued);
    EXPECT_FALSE(s->agent_running());
  }
}

TEST_F(Mirror, AMessageTheLinkRefusesGoesBackWithNoUserItemAndNoWorkingState) {
  link->up = false;
  for (bool made : {true, false}) {
    SCOPED_TRACE(made ? "a thread the host made" : "a new thread");
    refusals.clear();
    returned.clear();
    auto s = mirror(made ? std::optional<std::string>("h1") : std::nullopt);
    s->commands().send("please work", {});
    s->commands().queue("and this", {});
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(returned, (std::vector<std::string>{"please work", "and this"}));
    EXPECT_EQ(refusals, (std::vector<std::string>{kRefusal, kRefusal}));
    EXPECT_TRUE(s->items.empty());
    EXPECT_TRUE(s->queue.empty());
    EXPECT_EQ(s->status, SessionStatus::Idle);
    EXPECT_FALSE(s->remote->pending());
  }
}

TEST_F(Mirror, AttachmentsTravelAsUploadsUpToTheLinksLimit) {
  const auto dir = std::filesystem::temp_directory_path() / ("qc-mirror-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "notes.txt") << "hello";
  std::ofstream(dir / "photo.PNG") << "png!";
  auto sized = [&](const char* name, std::uintmax_t size) {
    std::ofstream(dir / name).close();
    std::filesystem::resize_file(dir / name, size);
    return dir / name;
  };
  const auto at_limit = sized("at-limit.bin", kMaxLinkAttachmentBytes);
  const auto over = sized("over.bin", kMaxLinkAttachmentBytes + 1);

  const LinkUploads read = read_link_uploads({dir / "notes.txt", dir / "gone.txt", over, dir / "photo.PNG", at_limit});
  ASSERT_EQ(read.uploads.size(), 3u);
  EXPECT_EQ(read.uploads[0], (remote::Upload{"notes.txt", "aGVsbG8="}));
  EXPECT_EQ(read.uploads[1], (remote::Upload{"photo.PNG", "cG5nIQ=="}));  // images go whole, like any file
  EXPECT_EQ(read.uploads[2].name, "at-limit.bin");
  EXPECT_EQ(read.uploads[2].data.size(), (kMaxLinkAttachmentBytes + 2) / 3 * 4);
  ASSERT_EQ(read.notices.size(), 2u);
  EXPECT_EQ(read.notices[0].rfind("Couldn't attach gone.txt: ", 0), 0u) << read.notices[0];
  EXPECT_EQ(read.notices[1], "Couldn't attach over.bin: it is over the 20 MB limit for sending to another device");

  // A send carries what could be read; the rest is a notice in the transcript.
  auto s = mirror();
  s->commands().send("see attached", {dir / "notes.txt", over});
  EXPECT_EQ(link->sent, Messages{action_on("h1", {Action::Send{"see attached", {{"notes.txt", "aGVsbG8="}}}})});
  EXPECT_EQ(link->frames(), std::vector<std::string>{R"({"type":"action","thread":"h1","action":{"action":"send",)"
                                                     R"("text":"see attached","attachments":[{"name":"notes.txt",)"
                                                     R"("data":"aGVsbG8="}]}})"});
  EXPECT_EQ(notices(*s), std::vector<std::string>{"error: Couldn't attach over.bin: it is over the 20 MB limit for "
                                                  "sending to another device"});
  std::filesystem::remove_all(dir);
}

TEST_F(Mirror, FilesAreReadOnTheJobsAndMessagesStillGoOutInTheirOrder) {
  static int argc = 1;
  static char name[] = "test_session";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  const auto dir = std::filesystem::temp_directory_path() / ("qc-mirror-jobs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "notes.txt") << "hello";
  jobs::Jobs jobs;
  SessionServices with_jobs = services();
  with_jobs.jobs = &jobs;
  auto s = std::make_unique<Session>("t-2", test::test_setup(), 0, with_jobs);
  s->status = SessionStatus::Idle;
  s->remote = test::link_through(link);
  s->commands().send("see attached", {dir / "notes.txt"});
  s->commands().send("and then", {});  // waits behind the file being read
  EXPECT_TRUE(link->sent.empty());
  jobs.wait_idle();
  EXPECT_EQ(link->sent, (Messages{action_on("h1", {Action::Send{"see attached", {{"notes.txt", "aGVsbG8="}}}}),
                                  action_on("h1", {Action::Send{"and then", {}}})}));
  ASSERT_EQ(s->items.size(), 2u);
  EXPECT_EQ(s->items[0].as<item::User>()->attachments, std::vector<std::string>{"notes.txt"});
  std::filesystem::remove_all(dir);
}

TEST_F(Mirror, ANewThreadIsCreatedAndWhatIsOfferedMeanwhileGoesOutInOrderOnceTheHostMadeIt) {
  ThreadSetup setup = test::test_setup(Provider::Pi);
  setup.model = "gpt-5";
  auto s = create_remote(setup, test::link_through(link, std::nullopt), services());
  follow(*s);
  EXPECT_EQ(s->id.rfind("remote-", 0), 0u);
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_FALSE(s->commands().made_on_host());

  // Choices made before the first message go with the create.
  s->commands().set_reasoning(ReasoningChoice::of_level(ReasoningLevel::High));
  s->commands().choose_access_mode(PermissionMode::AcceptEdits);
  EXPECT_TRUE(link->sent.empty());

  const std::uint64_t reference = peek_create_reference();
  s->commands().send("Plan the trip", {});
  remote::ClientCreate create;
  create.reference = reference;
  create.project = "/w";
  create.instance = "i";
  create.provider = Provider::Pi;
  create.model = "gpt-5";
  create.permission_mode = "acceptEdits";
  create.reasoning = "high";
  create.text = "Plan the trip";
  EXPECT_EQ(link->sent, Messages{remote::ClientMessage{create}});
  EXPECT_EQ(link->frames(),
            std::vector<std::string>{R"({"type":"create","reference":)" + std::to_string(reference) +
                                     R"(,"project":"/w","instance":"i","provider":"pi","model":"gpt-5",)"
                                     R"("permission_mode":"acceptEdits","reasoning":"high","fast_mode":false,)"
                                     R"("worktree":false,"base":null,"text":"Plan the trip","attachments":[]})"});
  EXPECT_TRUE(s->remote->pending());
  EXPECT_EQ(s->remote->reference, reference);
  EXPECT_EQ(peek_create_reference(), reference + 1);
  EXPECT_EQ(s->title, "Plan the trip");
  EXPECT_EQ(s->status, SessionStatus::Working);
  ASSERT_EQ(s->items.size(), 1u);

  // Held while the create is awaited: messages wait in the queue, in order with the rest.
  s->commands().send("second", {});
  s->commands().set_model("gpt-5-mini");
  s->commands().queue("third", {});
  s->commands().interrupt();
  EXPECT_EQ(link->sent.size(), 1u);
  EXPECT_EQ(queued(*s), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(s->items.size(), 1u);

  link->sent.clear();
  bind_host_thread(*s, "h9");
  EXPECT_EQ(link->sent, (Messages{remote::ClientMessage{remote::ClientSubscribe{"h9"}},
                                  action_on("h9", {Action::Queue{"second", {}}}),
                                  action_on("h9", {Action::SetModel{"gpt-5-mini"}}),
                                  action_on("h9", {Action::Queue{"third", {}}}), action_on("h9", {Action::Interrupt{}})}));
  EXPECT_EQ(link->frames()[0], R"({"type":"subscribe","thread":"h9"})");
  EXPECT_EQ(s->id, "h9");
  EXPECT_TRUE(s->remote->subscribed);
  EXPECT_TRUE(s->remote->held.empty());
  EXPECT_TRUE(s->queue.empty());  // the host's queue shows them now
  EXPECT_TRUE(s->commands().made_on_host());

  // Named otherwise than "New thread", a thread keeps its title until the host names it.
  auto named = create_remote(setup, test::link_through(link, std::nullopt), services());
  named->title = "Trip";
  named->commands().send("go", {});
  EXPECT_EQ(named->title, "Trip");

  // A local thread ignores a host's id.
  auto local = make(Provider::Claude);
  bind_host_thread(*local, "h10");
  EXPECT_EQ(local->id, "t-1");
}

SavedItem user(std::string text) { return {SavedItem::User{std::move(text), {}, 1}}; }
SavedItem reply(std::string text) { return {SavedItem::Assistant{text::SharedText(text)}}; }
SavedItem tool(std::string id, std::string state) {
  SavedItem::Tool t;
  t.id = std::move(id);
  t.name = "Bash";
  t.input = json::Value::object();
  t.state = std::move(state);
  return {std::move(t)};
}
SavedItem notice(std::string text) { return {SavedItem::Notice{false, std::move(text)}}; }

remote::ServerThread window(std::uint64_t from, std::uint64_t len, std::vector<SavedItem> items) {
  remote::ServerThread t;
  t.summary.id = "h1";
  t.summary.project = "/w/app";
  t.summary.instance = "test";
  t.summary.title = "On the host";
  t.summary.status = "working";
  t.detail.cwd = "/w/app";
  t.from = from;
  t.len = len;
  t.items = std::move(items);
  return t;
}

TEST_F(Mirror, TheHostsWindowIsAppliedInPlaceAndNamesOnlyTheItemsItTouched) {
  auto s = mirror();
  apply_detail(*s, window(0, 3, {user("go"), reply("Hel"), tool("t1", "running")}));
  ASSERT_EQ(s->items.size(), 3u);
  EXPECT_TRUE(s->remote->loaded);
  EXPECT_EQ(s->title, "On the host");
  EXPECT_EQ(s->status, SessionStatus::Working);
  s->commands().toggle_tool_expanded(2);  // the user opened the tool's details

  struct Step {
    const char* name;
    remote::ServerThread thread;
    std::vector<std::size_t> changed;  // earlier items the update names
    std::size_t first_added;
    std::size_t size;
  } steps[] = {
      {"the reply grows; the tool is sent again unchanged; a notice is new",
       window(1, 4, {reply("Hello"), tool("t1", "running"), notice("n")}), {1}, 3, 4},
      {"the tool ends", window(2, 4, {tool("t1", "done"), notice("n")}), {2}, 4, 4},
      {"a window past the end is appended", window(9, 5, {notice("later")}), {}, 4, 5},
      {"a smaller count cuts the list", window(5, 2, {}), {}, 2, 2},
  };
  for (auto& step : steps) {
    SCOPED_TRACE(step.name);
    apply_detail(*s, step.thread);
    EXPECT_EQ(s->items.size(), step.size);
    EXPECT_EQ(changes.back().changed, step.changed);
    EXPECT_EQ(changes.back().first_added, step.first_added);
    EXPECT_FALSE(changes.back().all);
    if (s->items.size() > 2) {
      const auto* t = s->items[2].as<item::Tool>();
      ASSERT_TRUE(t);
      EXPECT_TRUE(t->view_flag);  // kept across the host's updates of the same call
    }
  }
  const auto* a = s->items[1].as<item::Assistant>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text.view(), "Hello");
  EXPECT_EQ(a->shown, 5u);

  // A reply the host rewrote (not a continuation) is replaced.
  apply_detail(*s, window(1, 2, {reply("Goodbye")}));
  EXPECT_EQ(s->items[1].as<item::Assistant>()->text.view(), "Goodbye");
  EXPECT_EQ(changes.back().changed, std::vector<std::size_t>{1});
}

TEST_F(Mirror, AHostThreadsDetailReachesItsMirror) {
  auto host = make(Provider::Claude, /*with_agent=*/false);
  host->cwd = "/w/app-wt";
  host->active_model = "claude-opus";
  host->thinking = true;
  host->turn_started = Session::Clock::now() - std::chrono::seconds(90);
  host->context_tokens = 1200;
  host->context_window = 200'000;
  host->queue = {{"next", {"/w/app/a.txt"}}};
  host->limit_resets = 1'700'000'000'000;
  host->resume_at = 1'700'000'500'000;
  host->worktree_plan = WorktreePlan{};
  host->pull_request = PullRequest{7, "https://example.invalid/pr/7", "OPEN"};
  host->turn_changes = {{3, TurnChanges{"a", "b", {}}}};
  host->background_tasks = {{"t1", Session::Clock::now() - std::chrono::seconds(5), "Build"}};

  remote::ServerThread thread = window(0, 0, {});
  thread.detail = thread_detail(*host);
  EXPECT_GE(*thread.detail.turn_elapsed_ms, 90'000u);
  EXPECT_TRUE(thread.detail.pending_worktree);
  ASSERT_EQ(thread.detail.background_tasks.size(), 1u);
  EXPECT_GE(thread.detail.background_tasks[0].elapsed_ms, 5'000u);

  auto m = mirror();
  m->worktree_plan = WorktreePlan{};
  apply_detail(*m, thread);
  EXPECT_EQ(m->cwd, "/w/app-wt");
  EXPECT_EQ(m->active_model, "claude-opus");
  EXPECT_TRUE(m->thinking);
  ASSERT_TRUE(m->turn_started);
  EXPECT_GE(Session::Clock::now() - *m->turn_started, std::chrono::seconds(90));
  EXPECT_EQ(m->context_tokens, 1200u);
  EXPECT_EQ(m->context_window, 200'000u);
  EXPECT_EQ(m->queue, host->queue);
  EXPECT_EQ(m->limit_resets, host->limit_resets);
  EXPECT_EQ(m->resume_at, host->resume_at);
  EXPECT_TRUE(m->worktree_plan);  // still being made there
  EXPECT_EQ(m->pull_request, host->pull_request);
  EXPECT_EQ(m->turn_changes, host->turn_changes);
  ASSERT_EQ(m->background_tasks.size(), 1u);
  EXPECT_EQ(m->background_tasks[0].description, "Build");

  // No turn running and no worktree being made: neither is shown.
  host->turn_started.reset();
  host->worktree_plan.reset();
  thread.detail = thread_detail(*host);
  EXPECT_FALSE(thread.detail.turn_elapsed_ms);
  apply_detail(*m, thread);
  EXPECT_FALSE(m->turn_started);
  EXPECT_FALSE(m->worktree_plan);
}

TEST_F(Mirror, TheHostsSummaryReadsUnknownNamesAsDefaults) {
  struct Case {
    const char* name;
    std::function<void(remote::ThreadSummary&)> edit;
    std::function<void(const Session&)> check;
  } cases[] = {
      {"an unknown permission mode", [](auto& m) { m.permission_mode = "sudo"; },
       [](const Session& s) { EXPECT_EQ(s.permission_mode, PermissionMode::Default); }},
      {"a known permission mode", [](auto& m) { m.permission_mode = "plan"; },
       [](const Session& s) { EXPECT_EQ(s.permission_mode, PermissionMode::Plan); }},
      {"an unknown reasoning", [](auto& m) { m.reasoning = "turbo"; },
       [](const Session& s) { EXPECT_EQ(s.reasoning, ReasoningChoice::default_choice()); }},
      {"a reasoning level", [](auto& m) { m.reasoning = "xhigh"; },
       [](const Session& s) { EXPECT_EQ(s.reasoning, ReasoningChoice::of_level(ReasoningLevel::Xhigh)); }},
      {"an unknown status", [](auto& m) { m.status = "paused"; },
       [](const Session& s) { EXPECT_EQ(s.status, SessionStatus::Idle); }},
      {"exited", [](auto& m) { m.status = "exited"; },
       [](const Session& s) { EXPECT_EQ(s.status, SessionStatus::Exited); }},
      {"a branch", [](auto& m) { m.branch = "feature"; },
       [](const Session& s) {
         ASSERT_TRUE(s.worktree);
         EXPECT_EQ(s.worktree->branch, "feature");
         EXPECT_EQ(s.worktree->repo, "/w/app");
       }},
      {"a parent", [](auto& m) { m.parent = "p1"; },
       [](const Session& s) { EXPECT_EQ(s.delegation, (Delegation{"p1", true, false})); }},
      {"attention", [](auto& m) { m.attention = true; }, [](const Session& s) { EXPECT_TRUE(s.remote->attention); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto summary = window(0, 0, {}).summary;
    k.edit(summary);
    auto s = qc::mirror(summary, test::link_through(link), services());
    EXPECT_EQ(s->id, "h1");
    k.check(*s);
  }
}

}  // namespace
}  // namespace qc
