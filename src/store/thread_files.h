#pragma once

// The thread files: threads/<id>.json in the data folder, one compact JSON record each. The
// record itself belongs to the session module, which plugs its reader and writer in here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value_fwd.h"
#include "store/atomic_file.h"
#include "store/file_stamp.h"

namespace qc {

// threads/ in the data folder; none without a data folder.
std::optional<std::filesystem::path> threads_dir();

// Whether an id can name a file inside threads/: not empty, no "/" or NUL, not starting with
// "." (which also rules out "." and ".."). Other ids are never used as file names.
bool is_safe_thread_id(std::string_view id);

// threads/<id>.json; none without a data folder or for an id that is not safe.
std::optional<std::filesystem::path> thread_file_path(std::string_view id);

// Readable bytes past the end of every text handed to a thread file's parser.
inline constexpr std::size_t thread_text_spare = 64;

// What the record reader made of one file: the record's id, or the reader's error text.
struct ThreadParse {
  std::optional<std::string> id;
  std::string error;
};

// Lists threads/ and reads every entry whose extension is exactly "json", in the order the
// folder lists them. `prepare(count)` is called once with the number of candidate files; then
// `parse(index, text)` once per readable, well-formed UTF-8 file (its text followed by at least
// `thread_text_spare` readable bytes, for readers that read past the end), possibly from several threads
// at once (the caller keeps the record at `index`). For a long file `release` frees its text:
// the parser may call it once it no longer needs the text, and after that nobody reads it (it
// is null for short files). Files that cannot be read are passed over
// silently; a parse error prints "skipping {path}: {error}", text that is not UTF-8 "skipping
// {path}: the file is not valid UTF-8". Of files holding the same id one is
// kept (the one named after the id, else the first listed) and the others are skipped with a
// line; a record whose id is not safe is skipped too. Returns the kept indices in listing order.
// `parallel` spreads the reading over threads (the jobs module's parallel_for); without one the
// files are read one after another. `listed`, when given, receives the candidate files' paths by
// index.
// `reuse`, when given, lets a reading kept from before stand in for a file (below).
using ParallelFor = std::function<void(std::size_t count, const std::function<void(std::size_t)>& body)>;
using ThreadTextRelease = std::function<void()>;
struct ThreadFileReuse;
std::vector<std::size_t> list_thread_files(
    const std::function<void(std::size_t count)>& prepare,
    const std::function<ThreadParse(std::size_t index, std::string_view text, const ThreadTextRelease& release)>& parse,
    const ParallelFor& parallel = {}, std::vector<std::filesystem::path>* listed = nullptr,
    ThreadFileReuse* reuse = nullptr);

// A listing that takes a file's record from an earlier reading of it instead of the file.
struct ThreadFileReuse {
  // Called with a file's stamp before it is read, possibly from several threads at once: the id
  // of the record kept for that file when its reading still holds (the file is then not read),
  // else none and the file is read and parsed as without reuse.
  std::function<std::optional<std::string>(std::size_t index, const FileStamp& stamp)> take;
  // Spreads the work that is no bulk reading: every file's stamp and `take`, then the files no
  // kept reading stands in for when they come to 16 MiB or less (more are spread by the
  // listing's `parallel`). Without one, all of it is spread by `parallel`.
  ParallelFor quick;
  // By index, for each file that was read: its stamp when it stayed the same over the read.
  std::vector<std::optional<FileStamp>> read_stamps;
};
// Files from this size on get a `release`.
inline constexpr std::size_t kReleasedThreadTextBytes = std::size_t{16} << 20;

// Reads one thread file (its text, like the listing's, followed by `thread_text_spare` readable
// bytes): its record's id or none (not readable: silently; not UTF-8 or not a record: "skipping
// {path}: {error}", and the file is kept beside the thread's next save, as the listing keeps it).
// `unreadable`, when given, is set when the file is there but could not be read.
std::optional<std::string> read_thread_file(const std::filesystem::path& path,
                                            const std::function<ThreadParse(std::string_view text)>& parse,
                                            bool* unreadable = nullptr);

// Writes the text of thread `id` to its file atomically. Failures print "couldn't save {path}:
// {error}" (or "couldn't save thread {id}: {error}" for an id that cannot be a file name) and
// are kept. `version` orders snapshots of this thread (0: newest).
void save_thread_file(std::string_view id, std::string_view text, std::uint64_t version = 0);

// The record could not be turned into JSON: prints "couldn't save thread {id}: {error}" and keeps
// it; the file keeps its old content.
void report_thread_serialize_failure(std::string_view id, std::string_view error);

// Removes threads/<id>.json; errors (a missing file included) are ignored.
void delete_thread_record(std::string_view id);

// The failure of the last save of that thread, none after a successful one.
std::optional<SaveFailure> last_thread_save_failure(std::string_view id);

// --- typed forms over the record of the session module
//   Parse:     json::Error(std::string_view text, Record& out)
//   IdOf:      std::string(const Record&)
//   Serialize: json::Error(const Record&, std::string& out)

template <class Record, class Parse, class IdOf>
std::vector<Record> list_thread_records(Parse&& parse, IdOf&& id_of, const ParallelFor& parallel = {}) {
  std::vector<std::optional<Record>> read;
  auto kept = list_thread_files([&](std::size_t count) { read.resize(count); },
                                [&](std::size_t index, std::string_view text, const ThreadTextRelease&) -> ThreadParse {
                                  Record record;
                                  if (auto error = parse(text, record)) return {std::nullopt, *error};
                                  std::string id = id_of(record);
                                  read[index] = std::move(record);
                                  return {std::move(id), {}};
                                },
                                parallel);
  std::vector<Record> records;
  records.reserve(kept.size());
  for (std::size_t index : kept) records.push_back(std::move(*read[index]));
  return records;
}

template <class Record, class Serialize>
void save_thread_record(const Record& record, std::string_view id, Serialize&& serialize, std::uint64_t version = 0) {
  if (!threads_dir()) return;
  std::string text;
  if (auto error = serialize(record, text)) {
    report_thread_serialize_failure(id, *error);
    return;
  }
  save_thread_file(id, text, version);
}

}  // namespace qc
