// The undoable thread actions and their 5 s window.
#include "workspace_fixture.h"

#include <QtCore/QCoreApplication>

#include <set>

#include "timeline/timeline_helpers.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_undo.h"

using namespace qc;
using namespace qc::test;
using namespace std::chrono_literals;

namespace {

class ThreadActions : public WorkspaceFixture {
 protected:
  std::filesystem::path project = root.path() / "p";
  std::unique_ptr<Workspace> w;
  bool confirm_delete = true;
  bool confirm_archive = false;
  std::vector<std::string> questions;
  std::vector<bool> dangerous;  // whether each question was asked in the danger style
  std::vector<std::function<void()>> answers;
  std::vector<std::pair<std::string, std::string>> copied;
  std::function<bool(const Session&)> draft_untouched;  // none: no draft is taken away

  void SetUp() override {
    std::filesystem::create_directories(project);
    AppState state;
    state.projects.push_back({project, "p", 1});
    write_state(state);
    for (int i = 0; i < 4; ++i) {
      SavedThread t = thread_record("t-" + std::to_string(i), project.string());
      t.updated = 1000 + i;
      write_thread(t);
    }
    auto s = services();
    s.confirm_delete = [this] { return confirm_delete; };
    s.confirm_archive = [this] { return confirm_archive; };
    s.text_model_missing = [](const std::string&) { return true; };
    s.copy_text = [this](const std::string& text, const std::string& notice) { copied.emplace_back(text, notice); };
    s.draft_untouched = [this](const Session& s) { return draft_untouched && draft_untouched(s); };
    s.confirm = [this](ConfirmRequest r) {
      questions.push_back(std::move(r.text));
      dangerous.push_back(r.destructive);
      answers.push_back(std::move(r.confirmed));
    };
    w = std::make_unique<Workspace>(std::nullopt, std::move(s));
    w->start();
    jobs.wait_idle();
  }
  void TearDown() override { jobs.wait_idle(); }

  Session* t(int i) { return w->find_thread("t-" + std::to_string(i)); }
  std::string label() { return w->undo().undo_bar_label().value_or("<none>"); }
};

TEST_F(ThreadActions, OneUndoTakesBackTheLatestBatchAndKeepsActivityTimes) {
  w->thread_actions().pin_thread(t(1));
  w->thread_actions().settle_threads({t(0), t(1), t(2)});
  EXPECT_FALSE(t(1)->pinned) << "settling unpins";
  EXPECT_EQ(label(), "Settled 3 threads");
  advance(1s);
  w->thread_actions().pin_thread(t(3));
  w->thread_actions().unpin_thread(t(3));
  EXPECT_EQ(label(), "Unpinned 1 thread");

  ASSERT_TRUE(w->undo().undo_thread_action());
  EXPECT_TRUE(t(3)->pinned);
  EXPECT_EQ(label(), "Settled 3 threads");
  ASSERT_TRUE(w->undo().undo_thread_action());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(t(i)->settled) << i;
    EXPECT_FALSE(t(i)->settled_at) << i;
    EXPECT_EQ(t(i)->updated, 1000u + i) << "undo keeps the place in time-ordered lists";
  }
  EXPECT_TRUE(t(1)->pinned) << "the undone settle gives the pin back";
  EXPECT_FALSE(t(0)->pinned);
  EXPECT_FALSE(w->undo().undo_thread_action()) << "an empty list hands the keystroke on";
}

TEST_F(ThreadActions, TheWindowClosesFiveSecondsAfterTheLatestRecordForEveryEntry) {
  w->thread_actions().snooze_thread({t(0)}, wall + 3'600'000);
  advance(4s);
  w->thread_actions().snooze_thread({t(1)}, wall + 3'600'000);
  EXPECT_EQ(label(), "Snoozed 2 threads") << "two single snoozes form one run";
  advance(4s);
  w->undo().expire_undo();
  EXPECT_EQ(label(), "Snoozed 2 threads") << "the second record restarted the window";
  advance(1s);
  w->undo().expire_undo();
  EXPECT_FALSE(w->undo().undo_bar_label());
  EXPECT_FALSE(w->undo().undo_thread_action());
  EXPECT_TRUE(t(0)->snoozed_until);
}

TEST_F(ThreadActions, UndoingAnArchiveRestoresThePinAndSettledFlagsItHad) {
  w->thread_actions().pin_thread(t(0));
  w->thread_actions().archive_thread(t(0));
  EXPECT_TRUE(t(0)->archived);
  EXPECT_FALSE(t(0)->pinned);
  EXPECT_EQ(label(), "Archived 1 thread");
  ASSERT_TRUE(w->undo().undo_thread_action());
  EXPECT_FALSE(t(0)->archived);
  EXPECT_TRUE(t(0)->pinned);
  EXPECT_FALSE(t(0)->settled);
}

TEST_F(ThreadActions, LeavingTheActiveThreadOpensTheNextVisibleOneOrANewDraft) {
  // Newest first: t-3, t-2, t-1, t-0.
  w->focus_thread(0, t(1));
  w->thread_actions().snooze_thread({t(1)}, wall + 60'000);
  EXPECT_EQ(w->active(), t(0)) << "the next inbox thread";
  w->thread_actions().snooze_thread({t(3)}, wall + 60'000);
  w->focus_thread(0, t(0));
  w->thread_actions().settle_threads({t(0)});
  EXPECT_EQ(w->active(), t(2)) << "the last entry gives way to the one before it";
  const std::size_t before = w->threads().size();
  w->thread_actions().archive_thread(t(2));
  ASSERT_TRUE(w->active());
  EXPECT_EQ(w->threads().size(), before + 1) << "nothing left to show: a new draft, even with an old one about";
  EXPECT_FALSE(first_user_message_text(w->active()->items));
  EXPECT_EQ(w->project_of(w->active()), 0u);
}

TEST_F(ThreadActions, ADiscardedDraftComesBackWithinTheWindowAndIsGoneAfterIt) {
  Session* draft = w->new_thread(0);
  const std::uint64_t key = w->thread_key(draft);
  w->thread_actions().discard_draft(draft);
  EXPECT_EQ(label(), "Discarded 1 draft");
  ASSERT_TRUE(w->active());
  EXPECT_NE(w->active(), draft) << "a fresh draft replaces the discarded one";
  ASSERT_TRUE(w->undo().undo_thread_action());
  EXPECT_EQ(w->thread_by_key(key), draft);
  EXPECT_EQ(w->project_of(draft), 0u);

  QPointer<Session> second(w->active());
  w->thread_actions().discard_draft(second);
  advance(5s);
  w->undo().expire_undo();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(second) << "after the window the draft's session is released";
  EXPECT_FALSE(w->undo().undo_thread_action());
}

TEST_F(ThreadActions, DeletingAsksByTitleOrCountWhenTheSettingIsOn) {
  w->thread_actions().confirm_delete_threads({t(0)});
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Delete thread \"Thread t-0\"?\nThis permanently clears conversation history for this thread.");
  EXPECT_TRUE(dangerous[0]) << "deleting asks in the danger style";
  EXPECT_TRUE(t(0)) << "nothing is deleted before the answer";
  w->thread_actions().confirm_delete_threads({t(0), t(1), t(2), t(3)});
  EXPECT_EQ(questions[1], "Delete 4 threads?\nThis permanently clears conversation history for these threads.");
  answers[1]();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(t(i)) << i;

  confirm_delete = false;
  Session* d = w->new_thread(0);
  w->thread_actions().confirm_delete_threads({d});
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(w->find_thread(d->id));
}

}  // namespace

namespace {

TEST_F(ThreadActions, FocusingAnotherThreadTakesAnUntouchedDraftAway) {
  std::set<const Session*> typed;
  draft_untouched = [&](const Session& s) { return !typed.count(&s); };
  Session* draft = w->new_thread(0);
  const std::string id = draft->id;
  w->focus_thread(0, draft);
  EXPECT_TRUE(w->find_thread(id)) << "focusing the active draft keeps it";
  w->focus_thread(0, t(1));
  EXPECT_FALSE(w->find_thread(id));

  Session* kept = w->new_thread(0);
  typed.insert(kept);
  w->focus_thread(0, t(1));
  EXPECT_TRUE(w->find_thread(kept->id)) << "a draft with text or attachments stays";
}

}  // namespace

namespace {

}  // namespace
