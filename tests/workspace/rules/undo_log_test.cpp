#include "workspace/undo_log.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

using namespace std::chrono_literals;
using Clock = UndoLog::Clock;

const Clock::time_point t0{};

UndoEntry entry(std::uint64_t thread, UndoKind kind) { return {thread, kind, std::nullopt, {}, false}; }
UndoEntry draft(std::uint64_t thread) {
  return {thread, UndoKind::Discarded, DraftPayload{"/p", std::nullopt}, {}, false};
}

std::vector<std::uint64_t> threads(const std::vector<UndoEntry>& batch) {
  std::vector<std::uint64_t> out;
  for (const auto& e : batch) out.push_back(e.thread);
  return out;
}

// The fields the reversal touches, as a session has them.
struct Thread {
  bool pinned = false, settled = false, archived = false;
  std::optional<std::uint64_t> settled_at, snoozed_until;
  std::uint64_t updated = 70;
};

Thread make(bool pinned, bool settled, bool archived, std::optional<std::uint64_t> settled_at = std::nullopt,
            std::optional<std::uint64_t> snoozed_until = std::nullopt) {
  Thread t;
  t.pinned = pinned;
  t.settled = settled;
  t.archived = archived;
  t.settled_at = settled_at;
  t.snoozed_until = snoozed_until;
  return t;
}

TEST(UndoLog, BatchesAndLabels) {
  UndoLog log;
  EXPECT_EQ(log.label(), std::nullopt);
  EXPECT_TRUE(log.take_batch().empty());
  log.push(entry(1, UndoKind::Settled), t0);
  EXPECT_EQ(log.label(), "Settled 1 thread");
  for (std::uint64_t k : {2, 3, 4}) log.push(entry(k, UndoKind::Snoozed), t0 + 1s);
  EXPECT_EQ(log.label(), "Snoozed 3 threads");
  EXPECT_EQ(threads(log.take_batch()), (std::vector<std::uint64_t>{2, 3, 4}));
  EXPECT_EQ(log.label(), "Settled 1 thread");  // the batch before it until the window closes
  log.push(draft(9), t0 + 2s);
  log.push(draft(10), t0 + 2s);
  EXPECT_EQ(log.label(), "Discarded 2 drafts");
  log.take_batch();
  log.push(draft(11), t0 + 2s);
  EXPECT_EQ(log.label(), "Discarded 1 draft");
}

TEST(UndoLog, WindowClosesFiveSecondsAfterTheLatestRecord) {
  UndoLog log;
  log.push(entry(1, UndoKind::Snoozed), t0);
  log.push(entry(2, UndoKind::Unpinned), t0 + 4s);
  EXPECT_EQ(log.next_deadline(), t0 + 9s);
  EXPECT_FALSE(log.expire(t0 + 8999ms).cleared);
  EXPECT_EQ(log.entries().size(), 2u);
  // The first undo re-pins 2, the second wakes 1.
  EXPECT_EQ(threads(log.take_batch()), std::vector<std::uint64_t>{2});
  EXPECT_EQ(log.label(), "Snoozed 1 thread");
  // Undoing does not restart the window: the older record goes 5 s after the unpin.
  EXPECT_TRUE(log.expire(t0 + 9s).cleared);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(log.take_batch().empty());  // a late Ctrl+Z finds nothing and is passed on
  EXPECT_EQ(log.next_deadline(), std::nullopt);
}

TEST(UndoLog, TwoSnoozesTwoSecondsApartAreOneBatch) {
  UndoLog log;
  log.push(entry(1, UndoKind::Snoozed), t0);
  log.push(entry(2, UndoKind::Snoozed), t0 + 2s);
  EXPECT_FALSE(log.expire(t0 + 5s).cleared);  // the window restarted at the second
  EXPECT_EQ(threads(log.take_batch()), (std::vector<std::uint64_t>{1, 2}));
}

TEST(UndoLog, EachDraftsAgentGoesOnItsOwnDeadline) {
  UndoLog log;
  log.push(draft(1), t0);
  log.push(entry(2, UndoKind::Settled), t0 + 3s);
  EXPECT_EQ(log.next_deadline(), t0 + 5s);
  EXPECT_TRUE(log.expire(t0 + 4s).release.empty());
  // The settle keeps the window open, but the draft's agent is let go 5 s after the discard.
  const auto first = log.expire(t0 + 5s);
  EXPECT_EQ(threads(first.release), std::vector<std::uint64_t>{1});
  EXPECT_FALSE(first.cleared);
  EXPECT_TRUE(log.entries().front().agent_released);
  EXPECT_EQ(log.next_deadline(), t0 + 8s);
  log.push(draft(3), t0 + 7s);
  const auto last = log.expire(t0 + 12s);  // the window closes: the newer draft goes too, once
  EXPECT_EQ(threads(last.release), std::vector<std::uint64_t>{3});
  EXPECT_TRUE(last.cleared);
  EXPECT_TRUE(log.expire(t0 + 20s).release.empty());
}

TEST(UndoLog, UndoneDraftsAreNotReleased) {
  UndoLog log;
  log.push(draft(1), t0);
  EXPECT_EQ(threads(log.take_batch()), std::vector<std::uint64_t>{1});
  const auto e = log.expire(t0 + 6s);
  EXPECT_TRUE(e.release.empty());
  EXPECT_FALSE(e.cleared);
}

TEST(UndoReversal, RestoresFlagsAndKeepsTheActivityTime) {
  struct Case {
    const char* what;
    UndoEntry entry;
    Thread before;  // after the action, before the undo
    Thread want;
  };
  const Thread settled = make(false, true, false, 50);
  const Thread snoozed = make(false, false, false, std::nullopt, 900);
  const Thread unpinned = make(false, false, false);
  const Thread archived = make(false, true, true, 60);
  UndoEntry archive_pinned = entry(1, UndoKind::Archived);
  archive_pinned.prior = {true, false, std::nullopt};
  UndoEntry archive_settled = entry(1, UndoKind::Archived);
  archive_settled.prior = {false, true, 40};
  const Case cases[] = {
      {"settled", entry(1, UndoKind::Settled), settled, make(false, false, false)},
      {"snoozed", entry(1, UndoKind::Snoozed), snoozed, make(false, false, false)},
      {"unpinned", entry(1, UndoKind::Unpinned), unpinned, make(true, false, false)},
      {"archived while pinned: pinned and in the inbox again", archive_pinned, archived, make(true, false, false)},
      {"archived when already settled: settled as it was", archive_settled, archived, make(false, true, false, 40)},
  };
  for (const Case& c : cases) {
    Thread t = c.before;
    reverse_undo_entry(c.entry, t);
    EXPECT_EQ(t.pinned, c.want.pinned) << c.what;
    EXPECT_EQ(t.settled, c.want.settled) << c.what;
    EXPECT_EQ(t.archived, c.want.archived) << c.what;
    EXPECT_EQ(t.settled_at, c.want.settled_at) << c.what;
    EXPECT_EQ(t.snoozed_until, c.want.snoozed_until) << c.what;
    EXPECT_EQ(t.updated, c.want.updated) << c.what;
  }
}

}  // namespace
}  // namespace qc
