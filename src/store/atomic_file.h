#pragma once

#include "core/report.h"

// Whole-file replacement for the program's JSON files: the bytes go to "<name>.json.tmp" beside
// the target, are forced to disk, and the temporary file is renamed over the target, so a
// reader (or a crash) only ever finds the old file or the new one. The temporary file is always
// made new, never opened through whatever already sits at its name, and it is removed again
// when the write fails.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace qc {

struct WriteOptions {
  bool private_file = false;  // bits 0600 (secrets, settings) instead of 0666 less the umask
  // A target that is a symbolic link is written through: the file it leads to is replaced and
  // the link stays. The file it leads to must be a regular one or missing.
  bool through_link = false;
};

// The error of a write through a link that leads to something other than a regular file.
std::error_code not_a_regular_file_error();

// The temporary file of a target: its last extension replaced by "json.tmp" ("state.json" ->
// "state.json.tmp", "notes" -> "notes.json.tmp").
std::filesystem::path temporary_path(const std::filesystem::path& target);

// Creates the parent folders (0777 less the umask), writes the bytes to the temporary file,
// syncs it, renames it over the target and syncs the folder. Returns the first error; on any
// error the target keeps its old content and no temporary file is left. Writes of one target must not overlap: use
// FileWriter for targets that more than one thread writes.
std::error_code write_atomically(const std::filesystem::path& target, std::string_view bytes,
                                 const WriteOptions& options = {});

// Bytes handed out piece by piece, for a file too large to hold a second copy of in memory: the
// function hands every piece to `put` in order, stops when `put` returns false (the write
// failed), and returns whether the file is to be replaced after all (false: the bytes turned
// out to be the ones the file already holds; the file is left alone).
using PieceSink = std::function<bool(std::string_view piece)>;
using StreamedBytes = std::function<bool(const PieceSink& put)>;
std::error_code write_atomically(const std::filesystem::path& target, const StreamedBytes& bytes,
                                 const WriteOptions& options = {});

// A failed save as the user is told of it.
struct SaveFailure {
  std::filesystem::path path;
  std::string error;         // the system's error text
  std::string text() const;  // "couldn't save {path}: {error}"
};

// The one writer of one target file. Writes are serialised; a write whose state was overtaken
// while it waited is dropped (the newer state is written instead), and a write that carries a
// version older than one already taken is dropped as well, so an old snapshot never replaces a
// newer one. A synchronous save at quit simply waits for the write in flight.
class FileWriter {
 public:
  explicit FileWriter(std::filesystem::path target, WriteOptions options = {});
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  const std::filesystem::path& target() const { return target_; }

  // Replaces the file's content with `bytes`. `version` orders snapshots (0: newer than every
  // earlier call). Returns the write's error; a dropped write returns no error. A failure is
  // kept for last_failure() until a later write succeeds; it is not printed here.
  std::error_code write(std::string bytes, std::uint64_t version = 0);
  // The same with the bytes streamed (write_atomically above); a dropped write never calls them.
  std::error_code write(StreamedBytes bytes, std::uint64_t version = 0);

  // Removes the file (a missing file is fine). Writes waiting with older states are dropped.
  std::error_code remove();

  // The file failed to load: before the next write replaces it, keep it beside itself as
  // "<name>.rejected-<milliseconds>" (for a link: the content it leads to, beside the link). If
  // it cannot be kept, that write fails and the file stays as it is. Nothing is kept when the
  // target is no longer a regular file.
  void keep_rejected();

  std::optional<SaveFailure> last_failure() const;
  // Records a failure found before any byte was written (a record that cannot be written).
  void set_failure(std::string error);

 private:
  using Content = std::variant<std::string, StreamedBytes>;
  std::error_code write_content(Content content, std::uint64_t version);
  std::error_code keep_rejected_copy();

  const std::filesystem::path target_;
  const WriteOptions options_;
  std::mutex io_;             // held for the whole of one write
  mutable std::mutex state_;  // guards the fields below
  std::uint64_t next_ticket_ = 0;
  std::uint64_t latest_ticket_ = 0;
  std::uint64_t latest_version_ = 0;
  std::optional<Content> pending_;
  bool keep_rejected_ = false;
  std::optional<SaveFailure> failure_;
};

// The process-wide writer of a target (created on first use; the options of the first call
// count). The reference stays valid for the life of the process.
FileWriter& file_writer(const std::filesystem::path& target, WriteOptions options = {});

}  // namespace qc
