#pragma once
// The workspace's saving: which threads changed since they were last on disk (a change count per
// thread against the count on disk and the one in flight), the state.json last handed over, the
// one writer of both, and how many saves in a row failed (the third tells the user).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "workspace/workspace_writer.h"

namespace qc {

class Session;
class Workspace;

class WorkspaceSaving {
 public:
  explicit WorkspaceSaving(Workspace& workspace);
  WorkspaceSaving(const WorkspaceSaving&) = delete;
  WorkspaceSaving& operator=(const WorkspaceSaving&) = delete;

  // The thread changed in a way its own signal does not announce: save it at the next tick.
  void mark_dirty(const Session* session);
  // Whether the thread changed since its last save (or was never saved).
  bool is_dirty(const Session* session) const;
  // The saving step of the tick; true when a write was started.
  bool save_changed();
  // Every thread with a message and the state, at once, after the writes in flight (quit).
  void save_all_now();
  WorkspaceWriter& writer() { return *writer_; }
  std::size_t save_failures_in_a_row() const { return failed_saves_; }

 private:
  friend class Workspace;  // threads come and go, and a restored one is on disk as read

  struct Generations {
    std::uint64_t generation = 1;
    std::uint64_t saved = 0;      // generation on disk
    std::uint64_t in_flight = 0;  // generation handed to the writer and not yet answered
    bool reading = false;         // its items are read from its file before it is saved
  };
  void track(const Session* session) { books_.try_emplace(session); }
  void forget(const Session* session) { books_.erase(session); }
  // The thread is on disk as it is now.
  void count_as_saved(const Session* session);
  // The state as it is now is the one on disk.
  void count_state_as_saved();
  void apply_save(SaveOutcome outcome);
  // A read the save asked for ended: the thread is saved now rather than at the next tick.
  void items_read(const Session* session);

  Workspace& workspace_;
  std::unique_ptr<WorkspaceWriter> writer_;
  std::unordered_map<const Session*, Generations> books_;
  std::string state_json_;
  std::size_t failed_saves_ = 0;
  bool failure_shown_ = false;
};

}  // namespace qc
