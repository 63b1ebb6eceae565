// The rules read off live sessions restored from thread records, as the workspace will call them.
#include <gtest/gtest.h>

#include "session/session.h"
#include "workspace/thread_menus.h"
#include "workspace/thread_status.h"
#include "workspace/turn_notices.h"

namespace qc {
namespace {

std::unique_ptr<Session> restored(const SavedThread& record) { return Session::restore(record, SessionServices{}); }

TEST(SessionFacts, RestoredThreadsStatus) {
  SavedThread cut;
  cut.id = "t1";
  cut.working = true;  // the app stopped during its first turn
  EXPECT_EQ(status_code(*restored(cut)), 5);
  SavedThread idle;
  idle.id = "t2";
  EXPECT_EQ(status_code(*restored(idle)), 0);
  SavedThread cancelled = idle;
  cancelled.delegation = Delegation{"parent", false, true};
  EXPECT_EQ(status_code(*restored(cancelled)), 4);
}

TEST(SessionFacts, MenuFactsFromTheSession) {
  SavedThread r;
  r.id = "t3";
  r.title = "Fix login";
  r.pinned = true;
  r.snoozed_until = 2'000;
  r.auto_settle = false;
  const auto s = restored(r);
  ThreadMenuFacts f;
  fill_session_facts(f, *s, 1'000);
  EXPECT_EQ(f.thread_id, "t3");
  EXPECT_EQ(f.title, "Fix login");
  EXPECT_TRUE(f.pinned);
  EXPECT_TRUE(f.snoozed);
  EXPECT_FALSE(f.auto_settle);
  EXPECT_FALSE(f.has_first_message);
  fill_session_facts(f, *s, 2'000);
  EXPECT_FALSE(f.snoozed);  // a snooze time that has come counts as awake
}

TEST(SessionFacts, DelegatedResultQueuesWhileTheParentWorks) {
  SavedThread r;
  r.id = "parent";
  const auto parent = restored(r);
  parent->status = SessionStatus::Working;
  deliver_delegated_result(*parent, "[Quorline Rido] Delegated task c (\"A\") completed. It gave no answer.");
  ASSERT_EQ(parent->queue.size(), 1u);
  EXPECT_EQ(parent->queue[0].text, "[Quorline Rido] Delegated task c (\"A\") completed. It gave no answer.");
}

}  // namespace
}  // namespace qc
