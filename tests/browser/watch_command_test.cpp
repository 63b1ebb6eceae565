// The watch of live sessions over a socket folder, and the tool's commands run through a fake
// tool that records its arguments: the argument order, the reply judged into CommandFailed, the
// echoes noted beforehand, and "close" only for a daemon that runs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "browser/browser_command.h"
#include "browser/browser_stream.h"
#include "browser/browser_watch.h"
#include "browser/stream_fixture.h"
#include "jobs/jobs.h"
#include "support/scoped_env.h"

namespace qc::browser {
namespace {

using agents::test::TempTree;
using Kind = BrowserEvent::Kind;

pid_t gone_pid() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(Watch, ListsTheSessionsWhoseDaemonRuns) {
  TempTree t;
  const std::string dir = t.dir("sock");
  const std::string me = std::to_string(::getpid());
  t.file("sock/a.pid", 0644, me);
  t.file("sock/b.pid", 0644, std::to_string(gone_pid()));
  t.file("sock/c.pid", 0644, "0");
  t.file("sock/d.pid.pid", 0644, " " + me + "\n");
  t.file("sock/.pid", 0644, me);
  t.file("sock/f.pid", 0644, "+" + me);
  t.file("sock/g.pid", 0644, "99999999999");
  t.file("sock/a.stream", 0644, "9222");
  t.file("sock/pid", 0644, me);
  EXPECT_EQ(live_browser_sessions(dir), (std::set<std::string>{"", "a", "d.pid", "f"}));
  EXPECT_TRUE(live_browser_sessions(t.path("missing")).empty());
}

TEST(Watch, AnnouncesOnlyChanges) {
  qc::test::ensure_app();
  TempTree t;
  const std::string dir = t.dir("sock");
  jobs::Jobs jobs;
  int changes = 0;
  {
    BrowserWatch watch(jobs, dir, 40);
    QObject::connect(&watch, &BrowserWatch::changed, [&] { ++changes; });
    EXPECT_FALSE(watch.thread_live("t1"));
    qc::test::pump_until([] { return false; }, 200);
    EXPECT_EQ(changes, 0);  // no folder content: nothing to tell

    t.file("sock/quorline-t1.pid", 0644, std::to_string(::getpid()));
    ASSERT_TRUE(qc::test::pump_until([&] { return watch.thread_live("t1"); }, 60000));
    qc::test::pump_until([] { return false; }, 300);
    EXPECT_EQ(changes, 1);

    ::unlink(t.path("sock/quorline-t1.pid").c_str());
    ASSERT_TRUE(qc::test::pump_until([&] { return !watch.thread_live("t1"); }, 60000));
    qc::test::pump_until([] { return false; }, 200);
    EXPECT_EQ(changes, 2);
  }
  jobs.wait_idle();
}

// A tool that writes its arguments to a file, one per line, then answers as told.
class FakeTool : public ::testing::Test {
 protected:
  void SetUp() override {
    qc::test::ensure_app();
    log = t.path("args.log");
    tool = t.file("bin/agent-browser", 0755,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> " + log +
                      "\nprintf '%s' \"$FAKE_REPLY\"\nprintf '%s' \"$FAKE_ERRORS\" >&2\nexit ${FAKE_EXIT:-0}\n");
  }
  std::unique_ptr<BrowserSession> session(test::Events& events) {
    StreamConfig c;
    c.tool = tool;
    c.socket_dir = t.dir("sock");
    return std::make_unique<BrowserSession>(&jobs, "quorline-t", c.tool, events.sender());
  }

  TempTree t;
  std::string log, tool;
  jobs::Jobs jobs;
};

TEST_F(FakeTool, ACommandRunsWithItsArgumentsAndAFailedReplyReachesThePanel) {
  test::Events events;
  auto s = session(events);
  {
    qc::test::ScopedEnv reply("FAKE_REPLY", R"({"success":false,"data":null,"error":"Navigation failed"})");
    set_browser_viewport(*s, 1280, 720, 1.5f);
    ASSERT_TRUE(events.wait(Kind::CommandFailed));
  }
  EXPECT_EQ(events.list.back().text, "Navigation failed");
  EXPECT_EQ(read_file(log), "--session\nquorline-t\nset\nviewport\n1280\n720\n1.50\n--json\n");
  // Its echo and the launch before it are noted.
  const auto pending = s->shared()->pending_commands.snapshot();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].action, "launch");
  EXPECT_EQ(pending[1].action, "viewport");

  {
    qc::test::ScopedEnv errors("FAKE_ERRORS", "boom\n");
    qc::test::ScopedEnv code("FAKE_EXIT", "3");
    run_agent_browser(*s, "reload", {"reload"});
    ASSERT_TRUE(events.wait(Kind::CommandFailed, 2));
  }
  EXPECT_EQ(events.list.back().text, "boom");

  run_agent_browser(*s, "back", {"back"});  // success: nothing comes
  jobs.wait_idle();
  qc::test::pump_until([] { return false; }, 100);
  EXPECT_EQ(events.count(Kind::CommandFailed), 2u);

  // The tool went away after it was found.
  ::unlink(tool.c_str());
  run_agent_browser(*s, "forward", {"forward"});
  ASSERT_TRUE(events.wait(Kind::CommandFailed, 3));
  EXPECT_EQ(events.list.back().text, "failed to run agent-browser: No such file or directory (os error 2)");
  s.reset();
}

// The page's address asked of the tool: its reply's address reaches the panel; a reply without
// one, or a failed one, says nothing (not even an error line).
TEST_F(FakeTool, ThePagesAddressIsAskedAndOnlyAnAnswerReachesThePanel) {
  test::Events events;
  auto s = session(events);
  struct Case {
    const char* reply;
    const char* exit;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {R"({"success":true,"data":{"url":"http://127.0.0.1:8000/a"},"error":null})", "0", "http://127.0.0.1:8000/a"},
      {R"({"success":false,"data":null,"error":"No page"})", "1", std::nullopt},
      {R"({"success":true,"data":{"url":""}})", "0", std::nullopt},
      {R"({"success":true,"data":{"title":"x"}})", "0", std::nullopt},
      {"not json", "0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    qc::test::ScopedEnv reply("FAKE_REPLY", c.reply);
    qc::test::ScopedEnv code("FAKE_EXIT", c.exit);
    events.list.clear();
    ask_page_address(*s);
    jobs.wait_idle();
    ASSERT_TRUE(qc::test::pump_until([&] { return !c.address || events.count(Kind::PageAddress) == 1; }, 60000));
    qc::test::pump_until([] { return false; }, 50);
    if (c.address) {
      ASSERT_EQ(events.list.size(), 1u);
      EXPECT_EQ(events.list[0], (BrowserEvent{Kind::PageAddress, false, *c.address}));
    } else {
      EXPECT_TRUE(events.list.empty());
    }
  }
  std::string asked;
  for (std::size_t i = 0; i < std::size(cases); ++i) asked += "--session\nquorline-t\nget\nurl\n--json\n";
  EXPECT_EQ(read_file(log), asked);
  s.reset();
}

TEST_F(FakeTool, WithoutTheToolThePanelHearsNotInstalled) {
  test::Events events;
  BrowserSession none(&jobs, "quorline-t", std::nullopt, events.sender());
  run_agent_browser(none, "navigate", {"open", "https://x.dev"});
  ASSERT_TRUE(events.wait(Kind::NotInstalled));
  EXPECT_TRUE(none.shared()->pending_commands.snapshot().empty());
}

TEST_F(FakeTool, CloseRunsOnlyForADaemonThatRuns) {
  const std::string dir = t.dir("sock");
  qc::test::ScopedEnv sock("AGENT_BROWSER_SOCKET_DIR", dir.c_str());
  qc::test::ScopedEnv path("PATH", t.path("bin").c_str());
  close_browser_session("quorline-t");
  EXPECT_EQ(read_file(log), "");
  t.file("sock/quorline-t.pid", 0644, std::to_string(gone_pid()));
  close_browser_session("quorline-t");
  EXPECT_EQ(read_file(log), "");
  t.file("sock/quorline-t.pid", 0644, std::to_string(::getpid()));
  close_browser_session("quorline-t");
  EXPECT_EQ(read_file(log), "--session\nquorline-t\nclose\n");
}

}  // namespace
}  // namespace qc::browser
