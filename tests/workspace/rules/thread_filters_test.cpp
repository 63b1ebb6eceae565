// The thread filters of the menus and the deletion's shared-worktree check, on restored sessions.
#include <gtest/gtest.h>

#include "session/session.h"
#include "workspace/thread_filters.h"

namespace qc {
namespace {

std::unique_ptr<Session> restored(const std::string& id, bool pinned, bool settled, bool message,
                                  std::optional<std::string> worktree = std::nullopt) {
  SavedThread r;
  r.id = id;
  r.pinned = pinned;
  r.settled = settled;
  if (message) {
    SavedItem item;
    item.kind = SavedItem::User{"hello", {}, 1};
    r.items.push_back(std::move(item));
  }
  if (worktree) r.worktree = Worktree{*worktree, "feature", "/repo"};
  return Session::restore(r, SessionServices{});
}

TEST(ThreadFilters, KeepTheQualifyingThreadsInTheirOrder) {
  auto a = restored("a", true, false, true);
  auto b = restored("b", false, true, false);
  auto c = restored("c", true, true, true);
  const std::vector<Session*> all = {c.get(), a.get(), b.get()};
  EXPECT_EQ(pinned_threads(all), (std::vector<Session*>{c.get(), a.get()}));
  EXPECT_EQ(unsettled_threads(all), (std::vector<Session*>{a.get()}));
  EXPECT_EQ(threads_with_first_message(all), (std::vector<Session*>{c.get(), a.get()}));
  EXPECT_TRUE(pinned_threads({}).empty());
}

TEST(ThreadFilters, SharedWorktreeComparesPathsAndNeverCountsTheDeletedThread) {
  auto deleted = restored("d", false, false, true, "/w/feature");
  auto other = restored("o", false, false, true, "/w/feature/");
  auto elsewhere = restored("e", false, false, true, "/w/other");
  auto plain = restored("p", false, false, true);
  EXPECT_FALSE(shares_worktree(*deleted, *deleted, "/w/feature"));
  EXPECT_TRUE(shares_worktree(*other, *deleted, "/w/feature"));  // the same folder with a trailing "/"
  EXPECT_TRUE(shares_worktree(*other, *deleted, "/w//feature"));
  EXPECT_FALSE(shares_worktree(*elsewhere, *deleted, "/w/feature"));
  EXPECT_FALSE(shares_worktree(*plain, *deleted, "/w/feature"));
}

}  // namespace
}  // namespace qc
