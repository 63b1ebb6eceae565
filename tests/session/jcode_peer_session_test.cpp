// A jcode thread driving the scripted jcode program (tests/agents/jcode/peer) as a real child
// process: the handshake, turns, tools, an app tool call, a swarm followed by the poller, and a
// restart whose saved session jcode no longer has.

#include <gtest/gtest.h>

#include <fstream>

#include "browser/browser_launch.h"
#include "jobs/jobs.h"
#include "session/support/pump.h"
#include "session/support/session_fixture.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

using test::parse;

using test::pump_until;
using test::turn_ends;

class JcodePeerSession : public test::SessionFixture {
 protected:
  test::TempDir dir;
  std::filesystem::path log = dir / "received.jsonl";
  jobs::Jobs jobs;

  void SetUp() override { test::ensure_app(); }
  void TearDown() override { jobs.wait_idle(); }

  std::unique_ptr<Session> start(std::string extra_args = {}, std::function<void(SessionServices&)> adjust = nullptr) {
    SessionServices svc = services();
    svc.jobs = &jobs;
    const std::string args = "'--log=" + log.string() + "' " + extra_args;
    svc.provider_instance = [args](const std::string& id, Provider kind) {
      ProviderInstance instance;
      instance.id = id;
      instance.kind = kind;
      instance.binary = QC_JCODE_PEER;
      instance.args = args;
      return instance;
    };
    svc.jcode_tool_config = [](const std::vector<std::string>&) {
      return parse(R"({"disabled":["swarm","schedule"],"custom":[]})");
    };
    svc.prompt_sections = [](const std::vector<std::string>& groups) {
      return test::offers(groups, "delegation") ? "You may delegate." : "";
    };
    svc.launch_contributions.push_back(test::delegation_group());
    if (adjust) adjust(svc);
    ThreadSetup setup = test::test_setup();
    setup.provider = Provider::Jcode;
    setup.project = dir.path().string();
    setup.model = "peer-model";
    auto s = std::make_unique<Session>("t-peer", setup, 0, svc);
    s->start_agent(std::nullopt);
    EXPECT_TRUE(pump_until([&] { return s->status == SessionStatus::Idle; })) << test_notices(*s);
    return s;
  }

  std::vector<json::Value> received() const {
    std::vector<json::Value> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) out.push_back(parse(line));
    return out;
  }
  std::vector<json::Value> received(const std::string& req) const {
    std::vector<json::Value> out;
    for (auto& v : received())
      if (v.value("req", "") == req) out.push_back(v);
    return out;
  }
  static std::string test_notices(const Session& s) {
    std::string out;
    for (const auto& n : notices(s)) out += n + "\n";
    return out;
  }
};

TEST_F(JcodePeerSession, TurnsGoOutAfterTheHandshakeAndTheFirstCarriesTheReminder) {
  auto s = start();
  EXPECT_EQ(test::jcode_protocol(*s).session, "peer-session-1");
  EXPECT_EQ(s->resume_id, "peer-session-1");
  s->send_message("hello", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; })) << test_notices(*s);
  s->send_message("again", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 2; })) << test_notices(*s);

  std::vector<std::string> texts;
  for (const auto& i : s->items)
    if (const auto* a = i.as<item::Assistant>()) texts.push_back(a->text.str());
  EXPECT_EQ(texts, (std::vector<std::string>{"echo: hello (0 images)", "echo: again (0 images)"}));
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_EQ(s->active_model, "peer-model");  // the held set_model went out after the attach

  // "hello" and "create_session" at once; the session's own requests once jcode named it.
  std::vector<std::string> order;
  for (const auto& v : received()) order.push_back(v.value("req", "") + (v.contains("session_id") ? "+sid" : ""));
  EXPECT_EQ(order, (std::vector<std::string>{"hello", "create_session", "set_model+sid", "configure_tools+sid",
                                             "send_message+sid", "send_message+sid"}));
  const auto sends = received("send_message");
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_EQ(sends[0].value("system_reminder", ""), "You may delegate.");
  EXPECT_FALSE(sends[1].contains("system_reminder"));
  EXPECT_EQ(received("configure_tools").size(), 1u);
  EXPECT_TRUE(notices(*s).empty()) << test_notices(*s);
}

TEST_F(JcodePeerSession, TheBrowserParagraphRidesOnTheFirstMessageWhenTheToolIsThere) {
  for (bool found : {true, false}) {
    auto s = start({}, [found](SessionServices& svc) {
      browser::BrowserLaunchServices browser;
      browser.allowed = [](const std::string&) { return true; };
      browser.find_tool = [found]() -> std::optional<std::string> {
        return found ? std::optional<std::string>("/opt/ab/agent-browser") : std::nullopt;
      };
      svc.launch_contributions.push_back(browser::browser_launch(browser));
    });
    if (!found) {
      EXPECT_FALSE(test::jcode_protocol(*s).pending_system_reminder);
      continue;
    }
    ASSERT_TRUE(test::jcode_protocol(*s).pending_system_reminder);
    const std::string p = *test::jcode_protocol(*s).pending_system_reminder;
    EXPECT_NE(p.find("CLI at `/opt/ab/agent-browser`. Its session is `quorline-t-peer`; pass `--session "
                     "quorline-t-peer` to every command."),
              std::string::npos)
        << p;
    s->send_message("hello", {});
    ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; }));
    EXPECT_EQ(received("send_message").back().value("system_reminder", ""), "You may delegate.\n\n" + p);
  }
}

TEST_F(JcodePeerSession, ABusyToolSetupIsRetriedWhenTheTurnEnds) {
  auto s = start("--busy-tools");
  s->send_message("hello", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1 && received("configure_tools").size() == 2; }));
  EXPECT_TRUE(notices(*s).empty()) << test_notices(*s);
}

TEST_F(JcodePeerSession, AToolCallStreamsItsInputAndEndsWithItsOutput) {
  auto s = start();
  s->send_message("run a tool", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; }));
  const item::Tool* tool = nullptr;
  for (const auto& i : s->items)
    if (const auto* t = i.as<item::Tool>()) tool = t;
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->name, "bash");
  EXPECT_EQ(tool->input, parse(R"({"cmd":"ls"})"));
  EXPECT_EQ(tool->state, ToolState::Done);
  EXPECT_EQ(tool->result, "a.txt");
}

TEST_F(JcodePeerSession, AnAppToolCallIsAnsweredAndTheTurnGoesOn) {
  auto s = start();
  QObject::connect(s.get(), &Session::app_tool_called, [&](const AppToolCall& call) {
    s->answer_jcode_tool_call(call.call_id, jcode::ToolOutcome::success(call.input));
  });
  s->send_message("call the app", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; })) << test_notices(*s);
  std::string text;
  for (const auto& i : s->items)
    if (const auto* a = i.as<item::Assistant>()) text += a->text;
  EXPECT_EQ(text, "tool said: {\n  \"task\": \"sub\"\n}");
}

TEST_F(JcodePeerSession, ASwarmMemberIsFollowedUntilItIsDone) {
  auto s = start();
  s->send_message("start a swarm", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; }));
  const auto* tool = s->items[1].as<item::Tool>();
  ASSERT_TRUE(tool && tool->subagent);
  ASSERT_EQ(tool->subagent->members.size(), 1u);
  EXPECT_EQ(tool->subagent->members[0].label, "Peer helper");
  EXPECT_TRUE(s->swarm_polling());

  // The first poll comes after 3 seconds: the list says done, the peek gives the latest line;
  // the next poll finds nothing running and ends the poller.
  const auto& member = tool->subagent->members[0];
  ASSERT_TRUE(pump_until([&] { return member.status == "completed" && member.summary; }, 10000));
  EXPECT_EQ(member.summary, "Working on it");
  ASSERT_TRUE(pump_until([&] { return !s->swarm_polling(); }, 10000));
  EXPECT_EQ(received("list_sessions").size(), 1u);
}

TEST_F(JcodePeerSession, ARestartWhoseSessionJcodeLostContinuesInANewOne) {
  auto s = start();
  s->resume_id = "gone";
  s->start_agent(s->resume_id);
  ASSERT_TRUE(pump_until([&] { return s->status == SessionStatus::Idle; })) << test_notices(*s);
  EXPECT_EQ(notices(*s),
            std::vector<std::string>{"jcode no longer has this thread's session, so it continues in a new one."});
  EXPECT_EQ(test::jcode_protocol(*s).session, "peer-session-1");
  EXPECT_EQ(s->resume_id, "peer-session-1");
  s->send_message("hello", {});
  ASSERT_TRUE(pump_until([&] { return turn_ends(*s) == 1; }));
  // The new process got the reminder again: one per start.
  const auto sends = received("send_message");
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_TRUE(sends[0].contains("system_reminder"));
}

}  // namespace
}  // namespace qc
