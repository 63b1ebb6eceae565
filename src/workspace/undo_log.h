#pragma once
// The undo records of thread actions and their 5-second window, on a clock handed in. An
// action on several threads records one entry per thread and so forms one batch (the trailing
// run of one kind), which one undo takes back. The window closes 5 s after the latest record,
// for every entry at once; a discarded draft's agent is released 5 s after its own record even
// while newer actions keep the window open.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc {

enum class UndoKind : std::uint8_t { Settled, Snoozed, Unpinned, Archived, Discarded };

std::string_view undo_verb(UndoKind kind);  // "Settled", …, "Discarded"
std::string_view undo_noun(UndoKind kind);  // "draft" for Discarded, else "thread"

// What a discarded draft needs to be put back: its project.
struct DraftPayload {
  std::string project_path;
  std::optional<std::string> project_host;
  bool operator==(const DraftPayload&) const = default;
};

// The flags the thread had before the action; undoing an archive puts them back (archiving
// settles the thread and clears its pin).
struct UndoPrior {
  bool pinned = false;
  bool settled = false;
  std::optional<std::uint64_t> settled_at;
  bool operator==(const UndoPrior&) const = default;
};

struct UndoEntry {
  std::uint64_t thread = 0;  // the workspace's key of the thread
  UndoKind kind = UndoKind::Settled;
  std::optional<DraftPayload> payload{};  // Discarded only
  UndoPrior prior{};
  bool agent_released = false;  // set by the log when the draft's agent was let go
  bool operator==(const UndoEntry&) const = default;
};

class UndoLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kWindow = std::chrono::seconds(5);

  // Records the entry and restarts the window.
  void push(UndoEntry entry, Clock::time_point now);
  // Takes the latest batch off the log, oldest first; empty when there is nothing to undo.
  // The window is neither restarted nor stopped.
  std::vector<UndoEntry> take_batch();

  struct Expiry {
    std::vector<UndoEntry> release;  // drafts whose agent is to be released now
    bool cleared = false;            // the window closed: the log is empty, the bar goes
  };
  // What is due at `now`.
  Expiry expire(Clock::time_point now);
  // When expire has something to do next; none for an empty log.
  std::optional<Clock::time_point> next_deadline() const;

  // "Snoozed 3 threads", "Discarded 1 draft"; none when empty (no bar).
  std::optional<std::string> label() const;
  bool empty() const { return records_.empty(); }
  const std::vector<UndoEntry>& entries() const { return entries_; }
  std::uint64_t generation() const { return generation_; }

 private:
  std::vector<UndoEntry> entries_;
  std::vector<Clock::time_point> records_;  // when each entry was recorded
  std::optional<Clock::time_point> window_end_;
  std::uint64_t generation_ = 0;
};

// Reverses one entry's action on a thread's fields (a `Session` or a record with the same
// names), leaving its activity time `updated` as it was. Discarded changes nothing here: the
// workspace puts the draft back into its project.
template <class Thread>
void reverse_undo_entry(const UndoEntry& entry, Thread& thread) {
  const auto updated = thread.updated;
  switch (entry.kind) {
    case UndoKind::Settled:
      thread.settled = false;
      thread.settled_at.reset();
      break;
    case UndoKind::Snoozed: thread.snoozed_until.reset(); break;
    case UndoKind::Unpinned: thread.pinned = true; break;
    case UndoKind::Archived:
      thread.archived = false;
      thread.pinned = entry.prior.pinned;
      thread.settled = entry.prior.settled;
      thread.settled_at = entry.prior.settled_at;
      break;
    case UndoKind::Discarded: break;
  }
  thread.updated = updated;
}

}  // namespace qc
