// Thread operations as the menus and keys call them.
#include "workspace_fixture.h"

#include "git/worktrees.h"
#include "session/support/recorded_link.h"
#include "session/thread_rules.h"
#include "workspace/workspace_saving.h"
#include "workspace/workspace_thread_actions.h"

using namespace qc;
using namespace qc::test;
using namespace std::chrono_literals;

namespace {

class ThreadOps : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  std::unique_ptr<Workspace> w;
  bool cleanup_deleted = false;
  std::vector<std::string> questions;
  std::vector<bool> dangerous;  // whether each question was asked in the danger style
  std::vector<std::function<void()>> answers;

  void SetUp() override {
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (int i = 0; i < 3; ++i) {
      SavedThread t = thread_record("t-" + std::to_string(i), project.string());
      t.updated = 1000 + i;
      write_thread(t);
    }
  }
  void TearDown() override {
    if (w) jobs.wait_idle();
  }

  void open() {
    auto s = services();
    s.cleanup_deleted_worktrees = [this] { return cleanup_deleted; };
    s.confirm = [this](ConfirmRequest r) {
      questions.push_back(std::move(r.text));
      dangerous.push_back(r.destructive);
      answers.push_back(std::move(r.confirmed));
    };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
  }
  Session* t(int i) { return w->find_thread("t-" + std::to_string(i)); }
};

TEST_F(ThreadOps, RenameTrimsAndRefusesAnEmptyTitle) {
  open();
  w->thread_actions().rename_thread(t(0), "  New name  ");
  EXPECT_EQ(t(0)->title, "New name");
  EXPECT_TRUE(t(0)->title_custom);
  w->thread_actions().rename_thread(t(0), "   ");
  EXPECT_EQ(t(0)->title, "New name");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].message, "Thread title cannot be empty");
  EXPECT_EQ(toasts[0].kind, "warning");
}

TEST_F(ThreadOps, SettleWithConfirmationNeedsASecondPressWithinThreeSeconds) {
  confirm_settle = true;
  open();
  w->thread_actions().settle_thread(t(0));
  EXPECT_FALSE(t(0)->settled);
  advance(2900ms);
  w->thread_actions().settle_thread(t(0));
  EXPECT_TRUE(t(0)->settled);
  EXPECT_FALSE(w->thread_actions().settle_confirm());

  w->thread_actions().settle_thread(t(1));
  advance(3000ms);
  w->thread_actions().settle_thread(t(1));  // too late: armed again
  EXPECT_FALSE(t(1)->settled);
  ASSERT_TRUE(w->thread_actions().settle_confirm());
  w->thread_actions().settle_thread(t(2));  // another thread takes the arm
  EXPECT_EQ(w->thread_actions().settle_confirm()->first, t(2));
  EXPECT_FALSE(t(2)->settled);
}

TEST_F(ThreadOps, ArchiveAndRestore) {
  open();
  pin_rule(*t(1), true);
  w->thread_actions().archive_thread(t(1));
  EXPECT_TRUE(t(1)->archived);
  EXPECT_TRUE(t(1)->settled);
  EXPECT_FALSE(t(1)->pinned);
  t(1)->settled_at = *t(1)->settled_at - 60'000;  // archived a minute before the next one
  w->thread_actions().archive_thread(t(0));
  auto archived = w->archived_threads();
  ASSERT_EQ(archived.size(), 2u);
  EXPECT_EQ(archived[0].second, t(0)) << "the latest archived first, though t(1) changed later";
  EXPECT_GT(t(1)->updated, t(0)->updated);
  EXPECT_TRUE(w->saving().is_dirty(t(1)));

  w->thread_actions().restore_archived_thread(t(1));
  EXPECT_FALSE(t(1)->archived);
  EXPECT_FALSE(t(1)->settled);
  EXPECT_FALSE(t(1)->settled_at);
  EXPECT_EQ(t(1)->updated, wall);
  EXPECT_EQ(w->active(), t(1));
}

TEST_F(ThreadOps, FocusClearsTheUnreadAndWokeMarks) {
  open();
  mark_unread(*t(2));
  wake_due_thread(*t(2), wall);
  ASSERT_TRUE(t(2)->woke && t(2)->unread);
  w->focus_thread(0, t(2));
  EXPECT_FALSE(t(2)->woke);
  EXPECT_FALSE(t(2)->unread);
  EXPECT_EQ(w->active(), t(2));
}

TEST_F(ThreadOps, StoppingADelegatedChildCancelsItsDelegation) {
  open();
  t(1)->delegation = Delegation{"t-0", false, false};
  w->thread_actions().stop_subagent("t-1");
  EXPECT_TRUE(t(1)->delegation->cancelled);
  w->thread_actions().stop_subagent("gone");  // nothing to stop
}

TEST_F(ThreadOps, DeletingTheActiveThreadOpensTheNewestAndRemovesItsFile) {
  open();
  w->focus_thread(0, t(1));
  w->delete_thread(t(1));
  jobs.wait_idle();
  EXPECT_EQ(w->find_thread("t-1"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(threads_dir / "t-1.json"));
  ASSERT_NE(w->active(), nullptr);
  EXPECT_NE(w->active()->id, "t-1");
}

TEST_F(ThreadOps, AMirrorWhoseLinkIsDownSaysSoAndKeepsItsThread) {
  open();
  auto link = std::make_shared<RecordedLink>();
  link->up = false;
  Session* m = t(0);
  m->remote = link_through(link);
  w->thread_actions().pin_thread(m);
  w->delete_thread(m);
  EXPECT_FALSE(m->pinned);
  EXPECT_EQ(w->find_thread("t-0"), m);
  ASSERT_EQ(toasts.size(), 2u);
  for (const auto& toast : toasts) {
    EXPECT_EQ(toast.message, "Studio isn't connected; nothing was sent.");
    EXPECT_EQ(toast.kind, "warning");
  }
  EXPECT_TRUE(link->sent.empty());

  // Welcomed, the host is asked and the thread goes here.
  link->up = true;
  w->thread_actions().pin_thread(m);
  w->delete_thread(m);
  EXPECT_EQ(link->sent, (std::vector<remote::ClientMessage>{action_on("h1", {remote::ThreadAction::Pin{true}}),
                                                             action_on("h1", {remote::ThreadAction::Delete{}})}));
  EXPECT_EQ(w->find_thread("t-0"), nullptr);
  EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(ThreadOps, TheLastThreadOfAWorktreeAsksBeforeTheWorktreeGoes) {
  std::filesystem::create_directories(root.path() / "tree-a");
  std::filesystem::create_directories(root.path() / "tree-b");
  open();
  t(0)->worktree = Worktree{root.path() / "tree-a", "a", project};
  t(1)->worktree = Worktree{root.path() / "tree-b", "b", project};
  t(2)->worktree = Worktree{root.path() / "tree-b", "b", project};
  w->delete_thread(t(1));  // shares its worktree: nothing asked
  EXPECT_TRUE(questions.empty());
  w->delete_thread(t(0));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "This thread is the only one linked to this worktree:\ntree-a\n\nDelete the worktree too?");
  EXPECT_TRUE(dangerous[0]);
  std::filesystem::remove_all(root.path() / "tree-b");
  w->delete_thread(t(2));  // its folder is gone: nothing asked
  EXPECT_EQ(questions.size(), 1u);
}

}  // namespace
