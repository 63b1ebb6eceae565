#include "workspace/workspace_writer.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <unordered_map>

#include "core/report.h"
#include "json/json.h"
#include "records/record_writer.h"
#include "jobs/jobs.h"
#include "store/dirs.h"
#include "store/thread_files.h"
#include "workspace/saved_workspace.h"
#include "workspace/thread_head.h"
#include "workspace/thread_heads.h"

namespace qc {

namespace {
// How much of a long text is escaped at a time on its way into the file.
constexpr std::size_t kStreamPiece = 1 << 20;

// The hash of a file's bytes; none when it cannot be read.
std::optional<std::uint64_t> hash_of_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ContentHash hash;
  std::string piece(kStreamPiece, '\0');
  while (in) {
    in.read(piece.data(), std::streamsize(piece.size()));
    hash.add(std::string_view(piece.data(), std::size_t(in.gcount())));
  }
  if (in.bad()) return std::nullopt;
  return hash.finish();
}
}  // namespace

struct WorkspaceWriter::State {
  std::mutex io;  // one batch or removal at a time, whichever thread runs it
  mutable std::mutex mutex;
  std::condition_variable idle;
  std::size_t pending = 0;
  std::unordered_map<std::string, std::uint64_t> hashes;  // of the bytes each file holds
  std::set<std::string, std::less<>> unhashed;  // files as read at start-up, not hashed yet
  std::set<std::string, std::less<>> deleted;
  std::size_t files_written = 0;
  std::size_t records_serialized = 0;
  // The heads of the files, kept for the next start: set by the restore, then kept up to date by
  // every write and removal (under `io`).
  std::optional<ThreadHeads> heads;
  bool heads_changed = false;  // since they were last saved
  bool new_head = false;       // a head itself changed, not only a file's stamp

  // Called under `io`, so no write of ours changes the file while it is hashed.
  std::optional<std::uint64_t> known_hash(const std::string& id) {
    {
      std::lock_guard lock(mutex);
      if (auto it = hashes.find(id); it != hashes.end()) return it->second;
      if (unhashed.erase(id) == 0) return std::nullopt;
    }
    auto path = thread_file_path(id);
    const std::optional<std::uint64_t> hash = path ? hash_of_file(*path) : std::nullopt;
    std::lock_guard lock(mutex);
    if (hash && !hashes.count(id)) hashes[id] = *hash;
    return hash;
  }

  bool is_deleted(const std::string& id) const {
    std::lock_guard lock(mutex);
    return deleted.count(id) != 0;
  }

  void begin() {
    std::lock_guard lock(mutex);
    ++pending;
  }
  void end() {
    std::lock_guard lock(mutex);
    if (--pending == 0) idle.notify_all();
  }

  // The file just written holds `record`: its head goes with the file's stamp.
  void note_head(SavedThread& record, const std::filesystem::path& path) {
    if (!heads) return;
    const std::string name = path.filename().native();
    const std::optional<FileStamp> stamp = file_stamp(path);
    heads_changed = true;
    if (!stamp) {
      heads->erase(name);
      new_head = true;
      return;
    }
    const ItemsSummary summary = summarize_items(record.items);
    // The record without its items, for a moment: the snapshot is this batch's own.
    std::vector<SavedItem> items = std::move(record.items);
    record.items = {};
    if (heads->put(name, *stamp, record, summary) != ThreadHeads::Put::same_head) new_head = true;
    record.items = std::move(items);
  }

  // While the program runs the heads are saved when one of them changed; a file whose stamp
  // alone moved is read at the next start if the program ends without its quit. The quit saves
  // whatever changed.
  void save_heads(bool quitting) {
    if (!heads || !heads_changed || !(quitting || new_head)) return;
    heads_changed = new_head = false;
    // A cache: one that cannot be written only costs the next start its reading.
    heads->save();
  }

  SaveOutcome write(SaveBatch& batch, bool quitting = false) {
    std::lock_guard io_lock(io);
    SaveOutcome outcome;
    const bool has_folder = threads_dir().has_value();
    for (auto& entry : batch.threads) {
      SavedThread& record = entry.record;
      SaveOutcome::Thread result{record.id, entry.generation, false};
      if (is_deleted(record.id)) {
        outcome.threads.push_back(std::move(result));
        continue;
      }
      if (!has_folder) {
        // Without a data folder nothing is written, and nothing is left to retry.
        result.saved = true;
        outcome.threads.push_back(std::move(result));
        continue;
      }
      std::string bytes;
      bytes.reserve(128);
      {
        std::lock_guard lock(mutex);
        ++records_serialized;
      }
      // Long replies stay out of the bytes and are streamed into the file from the snapshot,
      // which shares them with the thread: a save holds no copy of them.
      records::TextSplices splices;
      if (auto error = record.serialize(bytes, &splices)) {
        report_thread_serialize_failure(record.id, *error);
        outcome.failures.push_back({thread_file_path(record.id).value_or(record.id), *error});
        outcome.threads.push_back(std::move(result));
        continue;
      }
      const std::optional<std::uint64_t> known = known_hash(record.id);
      auto path = thread_file_path(record.id);
      if (!path) {
        SaveFailure failure{*threads_dir() / record.id, "the thread id can't be used as a file name"};
        report_line("couldn't save thread " + record.id + ": " + failure.error);
        outcome.failures.push_back(std::move(failure));
        outcome.threads.push_back(std::move(result));
        continue;
      }
      std::uint64_t hash = 0;
      bool replaced = false;
      std::error_code error;
      if (splices.empty()) {
        hash = content_hash(bytes);
        result.saved = known == hash;
        if (!result.saved) {
          error = file_writer(*path).write(std::move(bytes));
          replaced = !error;
        }
      } else {
        // Hashed as it is written; bytes equal to the file's are not put in its place.
        bool streamed = false;
        error = file_writer(*path).write([&](const PieceSink& put) {
          streamed = true;
          ContentHash pieces;
          auto out = [&](std::string_view piece) {
            pieces.add(piece);
            return put(piece);
          };
          std::size_t at = 0;
          for (const auto& splice : splices) {
            if (!out(std::string_view(bytes).substr(at, splice.at - at))) return true;
            if (!json::put_escaped_pieces(splice.text, kStreamPiece, out)) return true;
            at = splice.at;
          }
          if (!out(std::string_view(bytes).substr(at))) return true;
          hash = pieces.finish();
          replaced = known != hash;
          return replaced;
        });
        result.saved = !error && (!streamed || !replaced);
        if (!streamed) hash = known.value_or(0);
      }
      if (error) {
        SaveFailure failure{*path, error.message()};
        report_line(failure.text());
        outcome.failures.push_back(std::move(failure));
      } else if (replaced) {
        {
          std::lock_guard lock(mutex);
          hashes[record.id] = hash;
          ++files_written;
          ++outcome.files_written;
        }
        result.saved = true;
        note_head(record, *path);
      }
      outcome.threads.push_back(std::move(result));
    }
    save_heads(quitting);
    if (batch.state) {
      save_app_state(*batch.state);
      if (auto failure = last_app_state_save_failure())
        outcome.failures.push_back(std::move(*failure));
      else
        outcome.state_saved = true;
    }
    return outcome;
  }

  void remove(const std::string& id) {
    std::lock_guard io_lock(io);
    delete_thread_record(id);
    // The entry of a file that is gone is never used: it goes from the cache at its next save.
    if (heads)
      if (auto path = thread_file_path(id)) {
        heads->erase(path->filename().native());
        heads_changed = true;
      }
    std::lock_guard lock(mutex);
    hashes.erase(id);
    unhashed.erase(id);
  }
};

WorkspaceWriter::WorkspaceWriter(jobs::Jobs& jobs)
    : jobs_(jobs), state_(std::make_shared<State>()),
      lane_("workspace-save:" + data_dir().value_or(std::filesystem::path()).string()) {}

WorkspaceWriter::~WorkspaceWriter() { wait_idle(); }

void WorkspaceWriter::keep_heads(ThreadHeads heads, bool changed) {
  std::lock_guard io_lock(state_->io);
  state_->heads = std::move(heads);
  state_->heads_changed = changed;
}

void WorkspaceWriter::seed(const std::vector<std::string>& ids) {
  std::lock_guard lock(state_->mutex);
  for (const std::string& id : ids) {
    state_->hashes.erase(id);
    state_->unhashed.insert(id);
  }
}

void WorkspaceWriter::submit(SaveBatch batch, QObject* receiver, std::function<void(SaveOutcome)> done) {
  state_->begin();
  auto shared = std::make_shared<SaveBatch>(std::move(batch));
  jobs_.run_in_lane(
      lane_, receiver,
      [state = state_, shared]() mutable {
        SaveOutcome outcome = state->write(*shared);
        shared.reset();  // the snapshot goes with the write, not with the delivery
        state->end();
        return outcome;
      },
      [done = std::move(done)](SaveOutcome outcome) {
        if (done) done(std::move(outcome));
      });
}

void WorkspaceWriter::remove(const std::string& id, std::function<void()> then) {
  {
    std::lock_guard lock(state_->mutex);
    state_->deleted.insert(id);
    ++state_->pending;
  }
  jobs_.run_in_lane(lane_, [state = state_, id, then = std::move(then)] {
    state->remove(id);
    if (then) then();
    state->end();
  });
}

SaveOutcome WorkspaceWriter::write_now(SaveBatch batch) {
  // On the lane, behind the writes in flight; the caller (the UI thread at quit) only waits.
  struct Answer {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<SaveOutcome> outcome;
  };
  auto answer = std::make_shared<Answer>();
  auto shared = std::make_shared<SaveBatch>(std::move(batch));
  state_->begin();
  jobs_.run_in_lane(lane_, [state = state_, shared, answer]() mutable {
    SaveOutcome outcome = state->write(*shared, true);
    shared.reset();
    {
      std::lock_guard lock(answer->mutex);
      answer->outcome = std::move(outcome);
    }
    answer->ready.notify_all();
    state->end();
  });
  std::unique_lock lock(answer->mutex);
  answer->ready.wait(lock, [&] { return answer->outcome.has_value(); });
  return std::move(*answer->outcome);
}

void WorkspaceWriter::wait_idle() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [&] { return state_->pending == 0; });
}

std::size_t WorkspaceWriter::files_written() const {
  std::lock_guard lock(state_->mutex);
  return state_->files_written;
}

std::size_t WorkspaceWriter::records_serialized() const {
  std::lock_guard lock(state_->mutex);
  return state_->records_serialized;
}

}  // namespace qc
