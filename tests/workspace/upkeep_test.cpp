// The housekeeping tick on a clock the test moves: activity, cadence, thread upkeep and the
// worktree cleanup's choice.
#include "workspace_fixture.h"

#include "workspace/thread_upkeep.h"
#include "workspace/workspace_git_actions.h"
#include "workspace/workspace_housekeeping.h"
#include "workspace/workspace_saving.h"
#include "workspace/workspace_thread_actions.h"

using namespace qc;
using namespace qc::test;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t kDay = 86400ull * 1000ull;

TEST(UpkeepRules, WakeResumeAndSettle) {
  const std::uint64_t now = 100 * kDay;
  const settings_store::AutoSettleInactive on{true, 2};
  auto idle = [&] {
    UpkeepThread t;
    t.has_items = true;
    t.updated = now - 2 * kDay;
    return t;
  };
  struct Case {
    const char* name;
    std::function<void(UpkeepThread&)> change;
    settings_store::AutoSettleInactive rule;
    UpkeepDue due;
  };
  const Case cases[] = {
      {"old and quiet", [](UpkeepThread&) {}, on, {false, false, true}},
      {"one second short", [&](UpkeepThread& t) { t.updated += 1000; }, on, {false, false, false}},
      {"rule off", [](UpkeepThread&) {}, {false, 2}, {false, false, false}},
      {"0 days is 1", [&](UpkeepThread& t) { t.updated = now - kDay; }, {true, 0}, {false, false, true}},
      {"updated in the future", [&](UpkeepThread& t) { t.updated = now + kDay; }, {true, 1}, {false, false, false}},
      {"pinned", [](UpkeepThread& t) { t.pinned = true; }, on, {false, false, false}},
      {"archived", [](UpkeepThread& t) { t.archived = true; }, on, {false, false, false}},
      {"settled", [](UpkeepThread& t) { t.settled = true; }, on, {false, false, false}},
      {"no items", [](UpkeepThread& t) { t.has_items = false; }, on, {false, false, false}},
      {"open question", [](UpkeepThread& t) { t.open_request = true; }, on, {false, false, false}},
      {"auto settle off", [](UpkeepThread& t) { t.auto_settle = false; }, on, {false, false, false}},
      {"snooze over: wakes, not settled", [&](UpkeepThread& t) { t.snoozed_until = now; }, on, {true, false, false}},
      {"snoozed on", [&](UpkeepThread& t) { t.snoozed_until = now + 1; }, on, {false, false, false}},
      {"limit reset", [&](UpkeepThread& t) { t.resume_at = now - 1; }, on, {false, true, false}},
      {"limit reset during a turn",
       [&](UpkeepThread& t) {
         t.resume_at = now - 1;
         t.turn_running = true;
       },
       on,
       {false, false, false}},
      {"limit still ahead", [&](UpkeepThread& t) { t.resume_at = now + 1; }, on, {false, false, false}},
  };
  for (const auto& c : cases) {
    UpkeepThread t = idle();
    c.change(t);
    EXPECT_EQ(upkeep_due(t, c.rule, now), c.due) << c.name;
  }
}

TEST(UpkeepRules, ActivityLevel) {
  int reads = 0;
  auto profile = [&](std::optional<std::string> text) {
    return [&reads, text] {
      ++reads;
      return text;
    };
  };
  using BA = BackgroundActivity;
  EXPECT_FALSE(reduced_activity(BA::Always, false, 10000, profile("quiet")));
  EXPECT_FALSE(reduced_activity(BA::Minimal, true, 0, profile("quiet")));
  EXPECT_TRUE(reduced_activity(BA::Minimal, false, 0, profile(std::nullopt)));
  reads = 0;
  EXPECT_FALSE(reduced_activity(BA::Balanced, false, 299, profile("performance")));
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(reduced_activity(BA::Balanced, false, 300, profile("performance")));
  EXPECT_EQ(reads, 1);  // not read once idle long enough
  EXPECT_TRUE(reduced_activity(BA::Balanced, true, 0, profile("quiet")));
  EXPECT_TRUE(reduced_activity(BA::Balanced, true, 0, profile("low-power")));
  EXPECT_FALSE(reduced_activity(BA::Balanced, true, 0, profile("Quiet")));
  EXPECT_FALSE(reduced_activity(BA::Balanced, true, 0, profile(std::nullopt)));
}

TEST(UpkeepRules, WorktreeCleanupCandidates) {
  const std::filesystem::path dir = "/w/trees";
  const std::uint64_t now = 50 * kDay;
  auto thread = [&](std::string root, std::uint64_t age_days) {
    CleanupThread t;
    t.project = "/p";
    t.worktree = {root, "b-" + root, "/p"};
    t.updated = now - age_days * kDay;
    return t;
  };
  auto exists = [](const std::filesystem::path& p) { return p != "/w/trees/gone"; };
  settings_store::WorktreeCleanup rule{3, true, false};
  auto rules = [&](const std::string&) { return rule; };

  std::vector<CleanupThread> threads = {thread("/w/trees/old", 5), thread("/w/trees/new", 1),
                                        thread("/elsewhere/old", 9), thread("/w/trees/gone", 9),
                                        thread("/w/trees/shared", 9), thread("/w/trees/shared/", 0)};
  threads[1].pull_request = PullRequest{7, "u", "MERGED"};
  threads[5].busy = true;  // a running turn in the same folder protects the idle thread too
  auto candidates = worktree_cleanup_candidates(threads, rules, dir, now, exists);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].worktree.root, "/w/trees/old");
  EXPECT_TRUE(candidates[0].delete_when_clean);
  EXPECT_FALSE(candidates[0].merged);
  EXPECT_EQ(candidates[1].worktree.root, "/w/trees/new");
  EXPECT_TRUE(candidates[1].merged);

  rule = {0, false, false};  // 0 days: every worktree is inactive
  candidates = worktree_cleanup_candidates({thread("/w/trees/new", 0)}, rules, dir, now, exists);
  ASSERT_EQ(candidates.size(), 1u);
  rule = {std::nullopt, false, true};
  candidates = worktree_cleanup_candidates({thread("/w/trees/new", 0)}, rules, dir, now, exists);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_FALSE(candidates[0].delete_when_clean);
  EXPECT_TRUE(candidates[0].check_unchanged);
  rule = {std::nullopt, false, false};
  EXPECT_TRUE(worktree_cleanup_candidates({thread("/w/trees/old", 9)}, rules, dir, now, exists).empty());
  rule = {1, false, false};
  EXPECT_TRUE(worktree_cleanup_candidates({thread("/w/trees/old", 9)}, rules, std::nullopt, now, exists).empty());
}

class Tick : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  std::unique_ptr<Workspace> w;

  void SetUp() override {
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
  }

  void open() {
    w = start();
    w->saving().save_changed();
    jobs.wait_idle();
  }

  // Ticks every 2 seconds for `span`.
  void run_for(std::chrono::seconds span) {
    for (auto end = clock + span; clock < end;) {
      advance(2s);
      w->housekeeping().tick();
    }
  }

  void TearDown() override {
    if (w) jobs.wait_idle();
  }
};

TEST_F(Tick, TheUpkeepBlockRunsAboutEverySixteenSeconds) {
  SavedThread snoozed = thread_record("snoozed", project.string());
  snoozed.snoozed_until = wall - 1000;  // ended while the program was closed
  snoozed.updated = wall;
  write_thread(snoozed);
  open();
  Session* s = w->find_thread("snoozed");
  run_for(14s);
  EXPECT_TRUE(s->snoozed_until);
  run_for(2s);
  EXPECT_FALSE(s->snoozed_until);
  EXPECT_TRUE(s->woke);
  EXPECT_TRUE(w->saving().is_dirty(s));
}

TEST_F(Tick, AutoSettleSparesPinnedThreadsAndSettlingClearsPin) {
  SavedThread old_pinned = thread_record("pinned", project.string());
  old_pinned.updated = wall - 3 * kDay;
  old_pinned.pinned = true;
  write_thread(old_pinned);
  SavedThread old = thread_record("old", project.string());
  old.updated = wall - 3 * kDay;
  write_thread(old);
  SavedThread waiting = thread_record("waiting", project.string());
  waiting.updated = wall - 3 * kDay;
  waiting.resume_at = wall + kDay;
  write_thread(waiting);
  open();
  run_for(16s);
  EXPECT_TRUE(w->find_thread("old")->settled);
  EXPECT_FALSE(w->find_thread("pinned")->settled);
  EXPECT_FALSE(w->find_thread("waiting")->settled);
  Session* pinned = w->find_thread("pinned");
  pinned->settle();
  EXPECT_FALSE(pinned->pinned);
}

TEST_F(Tick, ALimitResetContinuesTheThreadUnlessItsFolderIsGone) {
  std::filesystem::create_directories(root.path() / "tree");
  SavedThread limited = thread_record("limited", project.string());
  limited.resume_at = wall - 1;
  limited.updated = wall;
  write_thread(limited);
  SavedThread cleaned = thread_record("cleaned", project.string());
  cleaned.resume_at = wall - 1;
  cleaned.updated = wall;
  cleaned.cwd = root.path() / "tree";
  cleaned.worktree = Worktree{root.path() / "tree", "b", project};
  write_thread(cleaned);
  open();
  std::filesystem::remove_all(root.path() / "tree");  // a cleanup pass removed it
  run_for(16s);
  auto last_user = [](const Session& s) -> std::string {
    for (auto it = s.items.rbegin(); it != s.items.rend(); ++it)
      if (const auto* u = it->as<item::User>()) return u->text;
    return {};
  };
  Session* a = w->find_thread("limited");
  EXPECT_FALSE(a->resume_at);
  EXPECT_EQ(last_user(*a), "The usage limit has reset. Continue where you left off.");
  Session* b = w->find_thread("cleaned");
  EXPECT_FALSE(b->resume_at);
  EXPECT_NE(last_user(*b), "The usage limit has reset. Continue where you left off.");
  EXPECT_FALSE(b->agent_running());
}

TEST_F(Tick, ConfirmationsExpireAfterTwoWholeSeconds) {
  confirm_settle = true;
  open();
  w->thread_actions().settle_thread(w->active());  // the first press arms the confirmation now
  int redraws = 0;
  QObject::connect(w.get(), &Workspace::redraw, [&] { ++redraws; });
  advance(2s);
  w->housekeeping().tick();
  EXPECT_TRUE(w->thread_actions().settle_confirm());
  advance(1s);
  w->housekeeping().tick();
  EXPECT_FALSE(w->thread_actions().settle_confirm());
  EXPECT_EQ(redraws, 1);
}

TEST_F(Tick, ReducedActivityStopsBranchStatusAndProbesButNotSaving) {
  write_thread(test::thread_record("t-1", project.string()));
  open();
  activity = BackgroundActivity::Minimal;
  window_active = false;
  const auto refreshed = w->git_actions().branch_refresh_at();
  Session* t = w->find_thread("t-1");
  ASSERT_TRUE(t);
  t->pinned = true;
  w->saving().mark_dirty(t);
  run_for(20s);
  EXPECT_EQ(w->git_actions().branch_refresh_at(), refreshed);
  jobs.wait_idle();
  EXPECT_FALSE(w->saving().is_dirty(t));  // saved all the same
}

TEST_F(Tick, EachTickOfFullActivityRefreshesTheUsageBar) {
  open();
  run_for(6s);
  EXPECT_EQ(usage_refreshes, 3) << "the bar keeps its own 180 s pace";
  activity = BackgroundActivity::Minimal;
  window_active = false;
  run_for(10min);
  const int reduced = usage_refreshes;
  run_for(6s);
  EXPECT_EQ(usage_refreshes, reduced) << "not while activity is reduced";
}

TEST_F(Tick, OnlyOneBranchStatusRefreshRunsAtATime) {
  open();
  run_for(4s);
  ASSERT_TRUE(w->git_actions().branch_refresh_pending());
  const auto started = w->git_actions().branch_refresh_at();
  run_for(10s);  // the results wait in the event queue: still pending
  EXPECT_EQ(w->git_actions().branch_refresh_at(), started);
  jobs.wait_idle();
  EXPECT_FALSE(w->git_actions().branch_refresh_pending());
  run_for(4s);
  EXPECT_NE(w->git_actions().branch_refresh_at(), started);
}

TEST_F(Tick, ActivatingTheWindowAsksForBranchStatusAtTheNextTick) {
  open();
  advance(2s);
  w->housekeeping().tick();  // the first focus asked for one
  jobs.wait_idle();
  ASSERT_FALSE(w->git_actions().branch_refresh_pending());
  advance(2s);
  w->housekeeping().tick();
  EXPECT_FALSE(w->git_actions().branch_refresh_pending());  // two seconds after the last: not yet
  w->housekeeping().window_activated();
  advance(2s);
  w->housekeeping().tick();
  EXPECT_TRUE(w->git_actions().branch_refresh_pending());
  jobs.wait_idle();
}

TEST_F(Tick, IdleThreadsAreNeverWritten) {
  settle_rule = {false, 1};
  for (int i = 0; i < 200; ++i) write_thread(thread_record("idle-" + std::to_string(i), project.string()));
  open();
  jobs.wait_idle();
  w->saving().save_changed();
  jobs.wait_idle();
  const std::size_t written = w->saving().writer().files_written();
  run_for(60s);
  jobs.wait_idle();
  EXPECT_EQ(w->saving().writer().files_written(), written);
}

}  // namespace
