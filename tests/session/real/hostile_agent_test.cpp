// A scripted agent gone wrong (tests/support/scripted_agent.py) run as the thread's real child
// process: huge lines, garbage, numbers out of range, deep messages and a kill. The thread keeps
// answering, memory stays bounded (read from /proc) and the thread's record reads back.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "records/saved_thread.h"
#include "session/session.h"
#include "support/event_pump.h"
#include "support/temp_tree.h"

namespace qc {
namespace {

using agents::test::TempTree;

using test::ensure_app;

// The huge lines take a while to arrive.
template <class Pred>
bool pump_long(Pred done) {
  return test::pump_until(done, 60000);
}

// The process's peak resident memory since the last reset, in MiB.
std::size_t peak_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) / 1024;
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::vector<std::string> notice_texts(const Session& s) {
  std::vector<std::string> out;
  for (const auto& i : s.items)
    if (const auto* n = i.as<item::Notice>()) out.push_back(n->text);
  return out;
}

class HostileAgent : public ::testing::Test {
 protected:
  TempTree tree;

  std::unique_ptr<Session> start(const std::string& script) {
    ensure_app();
    ProviderInstance agent;
    agent.id = "scripted";
    agent.kind = Provider::Claude;
    const char* sources = std::getenv("QC_SOURCE_DIR");
    agent.binary = std::string(sources && *sources ? sources : QC_TEST_SOURCE_DIR) + "/tests/support/scripted_agent.py";
    agent.home = tree.dir("home");
    agent.env = {{"QC_SCRIPT", script, false}};
    SessionServices s;
    s.provider_instance = [agent](const std::string&, Provider) { return agent; };
    s.streaming = [] { return Streaming::Paragraphs; };
    s.limited_thread_handling = [] { return settings_store::LimitedThreadHandling{false, false}; };
    s.launch.environment = process::Environment();
    s.launch.environment.set("HOME", tree.dir("home"));
    s.launch.environment.set("PATH", "/usr/local/bin:/usr/bin:/bin");
    s.launch.private_root = tree.dir("run");
    ThreadSetup setup;
    setup.instance = agent.id;
    setup.project = tree.dir("project");
    setup.provider = Provider::Claude;
    auto session = Session::create_local(setup, s);
    EXPECT_TRUE(pump_long([&] { return session->status != SessionStatus::Starting; }));
    return session;
  }

  // The record the thread would save, read back as the next start would.
  static void expect_record_reads_back(const Session& s) {
    auto bytes = s.to_record().serialize();
    ASSERT_TRUE(bytes) << bytes.error;
    auto back = SavedThread::parse(*bytes.bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value->items.size(), s.items.size());
  }
};

TEST_F(HostileAgent, HugeLinesCostBoundedMemoryAndEndInShortNotices) {
  struct Case {
    const char* script;
    std::string notice_start;
    bool exits;
    std::size_t peak_mib;  // the growth allowed while the line passes
  };
  const Case cases[] = {
      // 200 MiB of text, then the agent exits: the tail keeps a few KiB of it.
      {"huge-text-then-exit", "Claude Rido exited with status 3.\n\nxxxx", true, 800},
      // 300 MiB that would be a message: held up to the 256 MiB a line may have, then left out; the
      // turn goes on.
      {"overlong-line",
       "Couldn't read a line of the agent's output: a line of 300 MiB is longer than 256 MiB and was left out", false,
       320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto s = start(c.script);
    ASSERT_EQ(s->status, SessionStatus::Idle);
    reset_peak();
    const std::size_t before = peak_mib();
    s->send_message("go", {});
    ASSERT_TRUE(pump_long([&] {
      return s->status == SessionStatus::Exited || (!c.exits && s->items.back().is<item::TurnEnd>());
    }));
    const std::size_t grown = peak_mib() - before;
    std::cout << c.script << ": peak memory grew by " << grown << " MiB\n";
    EXPECT_LT(grown, c.peak_mib);
    const auto notices = notice_texts(*s);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with(c.notice_start)) << notices[0].substr(0, 200);
    EXPECT_LE(notices[0].size(), item::kNoticeTextBytes);
    expect_record_reads_back(*s);
  }
}

TEST_F(HostileAgent, ANumberOutOfRangeStillEndsTheTurn) {
  auto s = start("huge-number");
  s->send_message("go", {});
  ASSERT_TRUE(pump_long([&] { return s->items.back().is<item::TurnEnd>(); }));
  EXPECT_EQ(s->status, SessionStatus::Idle);
  EXPECT_FALSE(s->items.back().as<item::TurnEnd>()->cost.has_value());
  EXPECT_EQ(s->total_cost, 0.0);
  EXPECT_TRUE(notice_texts(*s).empty());
}

TEST_F(HostileAgent, ADeepPermissionRequestIsSavedReadably) {
  auto s = start("deep-permission");
  s->send_message("go", {});
  auto asked = [&]() -> const item::Tool* {
    for (const auto& i : s->items)
      if (const auto* t = i.as<item::Tool>(); t && t->permission) return t;
    return nullptr;
  };
  ASSERT_TRUE(pump_long([&] { return asked() != nullptr; }));
  EXPECT_TRUE(asked()->input.is_object());
  expect_record_reads_back(*s);
}

TEST_F(HostileAgent, GarbageThenAKillIsToldAndTheThreadGoesOn) {
  auto s = start("garbage-then-kill");
  s->send_message("go", {});
  ASSERT_TRUE(pump_long([&] { return s->status == SessionStatus::Exited; }));
  const auto notices = notice_texts(*s);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[0].starts_with("Couldn't read a line of the agent's output: ")) << notices[0];
  EXPECT_TRUE(notices[0].ends_with(" (2 lines)")) << notices[0];
  EXPECT_EQ(notices[1], "Claude Rido was terminated by SIGKILL.\n\n[1,2\n\nSend a message to restart it.");
  expect_record_reads_back(*s);
}

}  // namespace
}  // namespace qc
