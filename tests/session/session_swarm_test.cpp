// jcode swarms on a thread: members announced by the swarm tool, the poller's requests, the
// merging of jcode's answers, stopping a member, and delegated child threads.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "jobs/jobs.h"
#include "session/support/session_fixture.h"
#include "timeline/swarm_members.h"

namespace qc {
namespace {

using test::parse;

class Swarm : public test::SessionFixture {
 protected:
  // The poller is a timer: it wants an application object.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_session";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // A thread attached to jcode session "own" with one finished swarm call whose input is given.
  std::unique_ptr<Session> with_swarm(const char* input = R"({"prompt":"Write the tests\nthen more"})",
                                      const char* output = "Spawned new agent: m1") {
    auto s = make(Provider::Jcode);
    test::jcode_protocol(*s).session = "own";
    const std::string delta =
        std::string(R"({"ev":"tool_input_delta","call_id":"sw","delta":)") + json::Value(input).dump() + "}";
    const std::string done = std::string(R"({"ev":"tool_done","call_id":"sw","output":")") + output + "\"}";
    feed(*s, {R"({"ev":"tool_start","call_id":"sw","name":"swarm"})", delta, done});
    return s;
  }
  static std::vector<SubagentMember>& members(Session& s, std::size_t item = 0) {
    return s.items[item].as<item::Tool>()->subagent->members;
  }
};

TEST_F(Swarm, AFinishedSwarmCallAddsTheAgentItSpawned) {
  struct Row {
    const char* input;
    const char* output;
    std::optional<std::string> label;  // none: no member
    std::optional<std::string> kind;
  };
  const Row rows[] = {
      {R"({"prompt":"Write the tests\r\nthen more"})", "  Spawned new agent: m1  ", "Write the tests", std::nullopt},
      {R"({"label":"Reviewer","prompt":"p","role":"critic"})", "Spawned new agent: m1", "Reviewer", "critic"},
      {R"({"role":"agent"})", "Spawned new agent: m1", "Agent", std::nullopt},
      {R"({"label":""})", "Spawned new agent: m1", "Agent", std::nullopt},
      {R"({"prompt":"p"})", "Spawned new agent:    ", std::nullopt, std::nullopt},
      {R"({"prompt":"p"})", "Started something else", std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    auto s = with_swarm(row.input, row.output);
    auto& tool = *s->items[0].as<item::Tool>();
    EXPECT_EQ(tool.result, std::string(row.output)) << row.output;  // the result stays as it came
    if (!row.label) {
      EXPECT_TRUE(members(*s).empty()) << row.output;
      continue;
    }
    ASSERT_EQ(members(*s).size(), 1u) << row.input;
    const auto& m = members(*s)[0];
    EXPECT_EQ(m.id, "m1");
    EXPECT_EQ(m.label, *row.label) << row.input;
    EXPECT_EQ(m.kind, row.kind) << row.input;
    EXPECT_EQ(m.status, "running");
    EXPECT_EQ(m.started, tool.subagent->started);
  }
}

TEST_F(Swarm, ThePollerAsksForTheListAndEachRunningMembersProgress) {
  auto s = with_swarm();
  EXPECT_TRUE(s->swarm_polling());
  members(*s).push_back(members(*s)[0]);
  members(*s)[1].id = "m2";
  members(*s)[1].status = "completed";
  written->clear();
  EXPECT_TRUE(s->refresh_swarm());
  ASSERT_EQ(written->size(), 2u);
  EXPECT_EQ((*written)[0], parse(R"({"req":"list_sessions","limit":200,"v":1,"id":1})"));
  EXPECT_EQ((*written)[1], parse(R"({"req":"peek_session","session_id":"m1","limit":4,"v":1,"id":2})"));

  // The last member leaves "running": the next poll ends the poller, and a later swarm call
  // can start a new one.
  members(*s)[0].status = "completed";
  written->clear();
  EXPECT_FALSE(s->refresh_swarm());
  EXPECT_TRUE(written->empty());
  EXPECT_FALSE(s->swarm_polling());
  members(*s)[0].status = "running";
  s->ensure_swarm_poller();
  EXPECT_TRUE(s->swarm_polling());
}

TEST_F(Swarm, TheListAnswerMergesTheThreadsFamilyInAnyOrder) {
  auto s = with_swarm();
  const auto list_id = [&] {
    s->refresh_swarm();
    return std::to_string((*written)[written->size() - 2].value("id", 0));
  };
  // C (child of B) comes before B (child of the thread's own session); X belongs elsewhere.
  const std::string answer = R"({"reply_to":)" + list_id() + R"(,"ev":"sessions","sessions":[
      {"session_id":"C","parent_session_id":"B","swarm_status":" done ","title":"Cee"},
      {"session_id":"X","parent_session_id":"other","status":"running"},
      {"session_id":"B","parent_session_id":"own","status":"running","agent_label":"  "},
      {"session_id":"m1","parent_session_id":"own","swarm_status":"crashed","agent_label":"Renamed"},
      {"session_id":"own","status":"running"},
      {"session_id":7,"parent_session_id":"own"}]})";
  feed(*s, {answer});
  auto& ms = members(*s);
  ASSERT_EQ(ms.size(), 3u);
  EXPECT_EQ(ms[0].id, "m1");
  EXPECT_EQ(ms[0].label, "Renamed");
  EXPECT_EQ(ms[0].status, "failed");
  EXPECT_TRUE(ms[0].finished);
  EXPECT_EQ(ms[1].id, "C");
  EXPECT_EQ(ms[1].label, "Cee");
  EXPECT_EQ(ms[1].status, "running");  // " done " is not "done"
  EXPECT_EQ(ms[2].id, "B");
  EXPECT_EQ(ms[2].label, "Agent");
  EXPECT_EQ(ms[2].status, "running");

  // A list answer the thread didn't ask for, and one while no jcode session is attached.
  feed(*s, {R"({"ev":"sessions","sessions":[{"session_id":"B","parent_session_id":"own","status":"idle"}]})"});
  EXPECT_EQ(ms[2].status, "running");
  test::jcode_protocol(*s).session.reset();
  test::jcode_protocol(*s).apply_swarm_sessions(
      parse(R"([{"session_id":"B","parent_session_id":"own","status":"idle"}])"));
  EXPECT_EQ(ms[2].status, "running");
}

TEST_F(Swarm, EntryStatusTable) {
  struct Row {
    const char* entry;
    SubagentStatus status;
  };
  const Row rows[] = {
      {R"({"swarm_status":"ready"})", SubagentStatus::Completed},
      {R"({"swarm_status":"failed"})", SubagentStatus::Failed},
      {R"({"swarm_status":"disconnected"})", SubagentStatus::Stopped},
      {R"({"swarm_status":"thinking","status":"idle"})", SubagentStatus::Running},
      {R"({"swarm_status":"  ","status":"running"})", SubagentStatus::Running},
      {R"({"status":"Running"})", SubagentStatus::Completed},
      {R"({"status":"idle"})", SubagentStatus::Completed},
      {R"({})", SubagentStatus::Completed},
  };
  for (const auto& row : rows) EXPECT_EQ(swarm_entry_status(parse(row.entry)), row.status) << row.entry;
}

TEST_F(Swarm, AnUnknownMemberWithoutASwarmCallEndsTheMerge) {
  auto s = make(Provider::Jcode);
  test::jcode_protocol(*s).session = "own";
  test::jcode_protocol(*s).apply_swarm_sessions(
      parse(R"([{"session_id":"B","parent_session_id":"own","status":"running"}])"));
  EXPECT_TRUE(s->items.empty());
}

TEST_F(Swarm, APeekAnswerSetsTheMembersLatestLine) {
  auto s = with_swarm();
  s->refresh_swarm();
  const auto peek_id = written->back().value("id", 0);
  const std::string answer =
      R"({"reply_to":)" + std::to_string(peek_id) + R"(,"ev":"history","session_id":"m1","messages":[
      {"role":"assistant","content":"  Fixed the parser \r\nand more"},
      {"role":"user","content":"go on"},
      {"role":"assistant","content":"  \n "}]})";
  feed(*s, {answer});
  EXPECT_EQ(members(*s)[0].summary, "Fixed the parser");
}

TEST_F(Swarm, AMemberShowsStoppedOnlyOnceJcodeConfirmedTheCancel) {
  jobs::Jobs jobs;
  for (bool confirmed : {true, false}) {
    std::vector<std::string> cancelled;
    std::string thread_name;
    SessionServices svc = services();
    svc.jobs = &jobs;
    svc.cancel_swarm_agent = [&](const ProviderInstance& inst, const std::string& id) {
      char buf[32] = {};
      pthread_getname_np(pthread_self(), buf, sizeof buf);
      thread_name = buf;
      cancelled.push_back(inst.id + ":" + id);
      return confirmed;
    };
    auto s = std::make_unique<Session>("t-s", test::test_setup(Provider::Jcode), 0, svc);
    attach(*s);
    test::jcode_protocol(*s).session = "own";
    feed(*s, {R"({"ev":"tool_start","call_id":"sw","name":"swarm"})",
              R"({"ev":"tool_done","call_id":"sw","output":"Spawned new agent: m1"})"});
    s->stop_target(StopTarget::swarm_agent("m1"));
    EXPECT_EQ(members(*s)[0].status, "running");  // not yet confirmed
    jobs.wait_idle();
    EXPECT_EQ(cancelled, std::vector<std::string>{"i:m1"});
    EXPECT_EQ(thread_name, "swarm-stop");
    if (confirmed) {
      EXPECT_EQ(members(*s)[0].status, "stopped");
      EXPECT_TRUE(members(*s)[0].finished);
    } else {
      EXPECT_EQ(members(*s)[0].status, "running");
      EXPECT_EQ(members(*s)[0].summary, "Couldn't stop this agent.");
    }
  }
}

TEST_F(Swarm, StopTargetsOtherThanASwarmAgent) {
  auto s = make(Provider::Jcode);
  test::jcode_protocol(*s).session = "own";
  s->status = SessionStatus::Working;
  s->stop_target(StopTarget::thread("child"));  // the workspace's to stop
  EXPECT_TRUE(written->empty());
  s->stop_target(StopTarget::turn());
  ASSERT_EQ(written->size(), 1u);
  EXPECT_EQ(written->back().value("req", ""), "cancel");
}

TEST_F(Swarm, ADelegatedTaskIsAChildThreadThatStartsOnTheTask) {
  struct Row {
    std::optional<std::string> title;
    std::string expected;
    bool custom;
  };
  const Row rows[] = {{"  Fix the login  ", "Fix the login", true},
                      {"   ", "Write the parser", false},
                      {std::nullopt, "Write the parser", false}};
  for (const auto& row : rows) {
    ThreadSetup setup = test::test_setup();
    setup.provider = Provider::Pi;
    DelegationParent parent{"parent-1", "/w/wt/sub", "feature"};
    auto child = start_delegated_task(setup, parent, row.title, "Write the parser", services());
    EXPECT_EQ(child->cwd, "/w/wt/sub");
    EXPECT_EQ(child->branch, "feature");
    ASSERT_TRUE(child->delegation);
    EXPECT_EQ(*child->delegation, (Delegation{"parent-1", false, false}));
    EXPECT_EQ(child->title, row.expected);
    EXPECT_EQ(child->title_custom, row.custom);
    ASSERT_FALSE(child->items.empty());
    EXPECT_EQ(child->items[0].as<item::User>()->text, "Write the parser");
    EXPECT_NE(child->id, "parent-1");
    // No Pi program can be found here: the start fails into the transcript, nothing is lost.
    EXPECT_EQ(child->status, SessionStatus::Exited);
  }
}

}  // namespace
}  // namespace qc
