// A turn's changed files: the work tree recorded as the turn starts and again as it ends,
// through a private index, against real git; the user's index and HEAD stay as they were.

#include <gtest/gtest.h>

#include "git/git_sandbox.h"
#include "jobs/jobs.h"
#include "session/support/pump.h"
#include "session/support/session_fixture.h"

namespace qc {
namespace {

using test::pump_until;

class TurnChangesOfASession : public git::test::GitSandbox {
 protected:
  jobs::Jobs jobs;
  std::string repo;
  std::shared_ptr<std::vector<json::Value>> written;

  TurnChangesOfASession() {
    test::ensure_app();
    repo = make_repo("r");
    write("r/tracked.txt", "one\ntwo\n");
    git(repo, {"add", "tracked.txt"});
    git(repo, {"commit", "-q", "-m", "tracked"});
  }
  ~TurnChangesOfASession() override { jobs.wait_idle(); }

  std::unique_ptr<Session> session() {
    SessionServices svc;
    svc.jobs = &jobs;
    svc.streaming = [] { return Streaming::Tokens; };
    ThreadSetup setup;
    setup.instance = "claude";
    setup.project = repo;
    auto s = std::make_unique<Session>("t-1", setup, 1000, svc);
    s->status = SessionStatus::Idle;
    test::RecordedInput input;
    written = input.lines;
    s->attach_agent(std::make_unique<test::RecordedInput>(input));
    return s;
  }

  void turn(Session& s, const std::function<void()>& agent_work) {
    const std::size_t before = written->size();
    s.send_message("go", {});
    ASSERT_TRUE(pump_until([&] { return written->size() > before; }));
    jobs.wait_idle();  // the turn-start snapshot
    agent_work();
    std::vector<agents::AgentEvent> batch;
    batch.push_back(agents::AgentEvent::json_value(
        test::parse(R"({"type":"result","subtype":"success","is_error":false,"duration_ms":5})")));
    s.apply_events(std::move(batch));
  }
};

TEST_F(TurnChangesOfASession, ChangedFilesAreKeptUnderTheTurnEnd) {
  auto s = session();
  const std::string index_before = git(repo, {"ls-files", "--stage"});
  const std::string head_before = git(repo, {"rev-parse", "HEAD"});
  turn(*s, [&] {
    write("r/tracked.txt", "one\nTWO\nthree\n");
    write("r/new file.txt", "a\nb\n");
  });
  ASSERT_TRUE(pump_until([&] { return !s->turn_changes.empty(); }));
  const auto& [turn_end, changes] = s->turn_changes.front();
  ASSERT_LT(turn_end, s->items.size());
  EXPECT_TRUE(s->items[turn_end].is<item::TurnEnd>());
  ASSERT_EQ(changes.files.size(), 2u);
  EXPECT_EQ(changes.files[0], (FileChange{"new file.txt", 2, 0}));
  EXPECT_EQ(changes.files[1], (FileChange{"tracked.txt", 2, 1}));
  EXPECT_EQ(git(repo, {"ls-files", "--stage"}), index_before);
  EXPECT_EQ(git(repo, {"rev-parse", "HEAD"}), head_before);

  // A turn that changes nothing keeps no entry.
  turn(*s, [] {});
  jobs.wait_idle();
  QCoreApplication::processEvents();
  pump_until([] { return false; }, 200);
  EXPECT_EQ(s->turn_changes.size(), 1u);
}

}  // namespace
}  // namespace qc
