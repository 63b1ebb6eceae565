#pragma once
// The one writer of the workspace's files. Thread files, state.json and thread deletions go
// through one jobs lane in the order they were asked for, so an older snapshot never lands after
// a newer one and a deleted thread never comes back from a save still in flight. Bytes equal to
// the ones last written (or read at start-up) are not written again.

#include <QtCore/QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/saved_thread.h"
#include "store/app_state.h"
#include "store/atomic_file.h"

namespace qc::jobs {
class Jobs;
}

namespace qc {

class ThreadHeads;

struct SaveBatch {
  struct Thread {
    SavedThread record;
    std::uint64_t generation = 0;  // the session's change count the record was taken at
  };
  std::vector<Thread> threads;
  std::optional<AppState> state;
  bool empty() const { return threads.empty() && !state; }
};

struct SaveOutcome {
  struct Thread {
    std::string id;
    std::uint64_t generation = 0;
    bool saved = false;  // on disk now (written, or already held these bytes)
  };
  std::vector<Thread> threads;
  std::vector<SaveFailure> failures;  // in the order met
  bool state_saved = false;
  std::size_t files_written = 0;  // thread files actually replaced
};

class WorkspaceWriter {
 public:
  explicit WorkspaceWriter(jobs::Jobs& jobs);
  ~WorkspaceWriter();
  WorkspaceWriter(const WorkspaceWriter&) = delete;
  WorkspaceWriter& operator=(const WorkspaceWriter&) = delete;

  // The heads of the thread files as the start found them (`changed`: not as they were kept).
  // From now on every write and removal keeps them up to date; they are saved after a write
  // that changed a head, and at the quit's write when anything changed.
  void keep_heads(ThreadHeads heads, bool changed);

  // The files of threads `ids` hold the bytes read at start-up. They are hashed only when a save of
  // a thread first needs to know whether its bytes are new, from the file as it is then.
  void seed(const std::vector<std::string>& ids);

  // Converts and writes the batch on the lane; `done` gets the outcome on the receiver's thread.
  void submit(SaveBatch batch, QObject* receiver, std::function<void(SaveOutcome)> done);
  // Removes the thread's file after every write asked for before; from now on no write of that
  // id reaches the disk, not even one already queued. `then` runs on the lane once it is gone.
  void remove(const std::string& id, std::function<void()> then = {});
  // Writes the batch on the lane after the writes in flight and blocks until it is on disk (quit).
  SaveOutcome write_now(SaveBatch batch);
  // Blocks until every write and removal asked for so far is done.
  void wait_idle();

  // Thread files replaced since the start (tests, benchmarks).
  std::size_t files_written() const;
  // Thread records turned into bytes since the start, written or not (tests, benchmarks).
  std::size_t records_serialized() const;

 private:
  struct State;
  jobs::Jobs& jobs_;
  std::shared_ptr<State> state_;
  std::string lane_;
};

}  // namespace qc
