#include "store/thread_files.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "json/utf8_check.h"
#include "store/dirs.h"
#include "store/file_stamp.h"
#include "store/read_file.h"

namespace qc {
namespace {

// Failures that never reach a file writer (unsafe ids, records that cannot be written), by id.
std::mutex failures_mutex;
std::map<std::string, SaveFailure, std::less<>> record_failures;

void set_record_failure(std::string_view id, std::optional<SaveFailure> failure) {
  std::lock_guard lock(failures_mutex);
  if (failure)
    record_failures.insert_or_assign(std::string(id), std::move(*failure));
  else if (auto it = record_failures.find(id); it != record_failures.end())
    record_failures.erase(it);
}

enum class Outcome { unreadable, not_utf8, failed, parsed };

constexpr std::string_view kNotUtf8Text = "the file is not valid UTF-8";

struct Slot {
  Outcome outcome = Outcome::unreadable;
  std::string id_or_error;
};

using ParseText = std::function<ThreadParse(std::size_t, std::string_view, const ThreadTextRelease&)>;

// Reads and parses one file. `before`, when given, is its stamp from just before: the reading is
// then stamped for reuse when the file stayed the same over it.
Slot read_one(const std::filesystem::path& path, std::size_t index, const ParseText& parse,
              ThreadFileReuse* reuse = nullptr, std::optional<FileStamp> before = std::nullopt) {
  auto text = read_whole_file(path, thread_text_spare);
  if (!text) return {};
  // A file written while it was read may hold bytes other than the ones read: no stamp then.
  if (reuse && before && file_stamp(path) == before) reuse->read_stamps[index] = before;
  if (!json::is_valid_utf8(*text)) return {Outcome::not_utf8, {}};
  ThreadParse result;
  ThreadTextRelease release;
  if (text->size() >= kReleasedThreadTextBytes) release = [&text] { std::string().swap(*text); };
  try {
    result = parse(index, *text, release);
  } catch (const std::exception& e) {
    result = ThreadParse{std::nullopt, e.what()};
  }
  if (result.id) return {Outcome::parsed, std::move(*result.id)};
  return {Outcome::failed, std::move(result.error)};
}

// Reading this much or less is a small part of the start (the open thread's file, a few threads
// changed since the last run); more is bulk reading.
constexpr std::uint64_t kQuickReadBytes = std::uint64_t{16} << 20;

void spread(const ParallelFor& parallel, std::size_t count, const std::function<void(std::size_t)>& body) {
  if (parallel) {
    parallel(count, body);
  } else {
    for (std::size_t i = 0; i < count; ++i) body(i);
  }
}

}  // namespace

std::optional<std::filesystem::path> threads_dir() {
  auto dir = data_dir();
  if (!dir) return std::nullopt;
  return *dir / "threads";
}

bool is_safe_thread_id(std::string_view id) {
  return !id.empty() && id.front() != '.' && id.find('/') == std::string_view::npos &&
         id.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> thread_file_path(std::string_view id) {
  auto dir = threads_dir();
  if (!dir || !is_safe_thread_id(id)) return std::nullopt;
  return *dir / (std::string(id) + ".json");
}

std::vector<std::size_t> list_thread_files(const std::function<void(std::size_t)>& prepare, const ParseText& parse,
                                           const ParallelFor& parallel, std::vector<std::filesystem::path>* listed,
                                           ThreadFileReuse* reuse) {
  std::vector<std::filesystem::path> own_paths;
  std::vector<std::filesystem::path>& paths = listed ? *listed : own_paths;  // no copy of thousands of paths
  paths.clear();
  if (auto dir = threads_dir()) {
    std::error_code error;
    std::filesystem::directory_iterator it(*dir, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
      const auto& path = it->path();
      if (path.extension() == ".json") paths.push_back(path);
    }
  }
  prepare(paths.size());
  if (paths.empty()) return {};

  // Reading and parsing dominate start-up with many threads; files are independent, so they
  // are spread over the workers and the results are taken in listing order afterwards.
  std::vector<Slot> results(paths.size());
  if (!reuse) {
    spread(parallel, paths.size(), [&](std::size_t i) { results[i] = read_one(paths[i], i, parse); });
  } else {
    // Every file is stamped and offered to `take` first: a stat and a lookup each. Only the
    // files left over are read, and only many megabytes of them are bulk reading.
    const ParallelFor& quick = reuse->quick ? reuse->quick : parallel;
    reuse->read_stamps.assign(paths.size(), std::nullopt);
    std::vector<std::optional<FileStamp>> before(paths.size());
    spread(quick, paths.size(), [&](std::size_t i) {
      before[i] = file_stamp(paths[i]);
      if (!before[i]) return;  // not a file that can be read: passed over
      if (auto id = reuse->take(i, *before[i])) results[i] = {Outcome::parsed, std::move(*id)};
    });
    std::vector<std::size_t> left;
    std::uint64_t left_bytes = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (!before[i] || results[i].outcome == Outcome::parsed) continue;
      left.push_back(i);
      left_bytes += before[i]->size;
    }
    spread(left_bytes <= kQuickReadBytes ? quick : parallel, left.size(), [&](std::size_t k) {
      const std::size_t i = left[k];
      results[i] = read_one(paths[i], i, parse, reuse, before[i]);
    });
  }

  // Of files holding one id, keep the file named after it, else the first listed.
  std::unordered_map<std::string, std::size_t> chosen;
  auto named_after = [&](std::size_t i) { return paths[i].stem().native() == results[i].id_or_error; };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (results[i].outcome != Outcome::parsed || !is_safe_thread_id(results[i].id_or_error)) continue;
    auto [it, inserted] = chosen.try_emplace(results[i].id_or_error, i);
    if (!inserted && !named_after(it->second) && named_after(i)) it->second = i;
  }

  std::vector<std::size_t> kept;
  kept.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const Slot& slot = results[i];
    const std::string where = "skipping " + paths[i].string() + ": ";
    switch (slot.outcome) {
      case Outcome::unreadable: break;
      case Outcome::not_utf8:
      case Outcome::failed:
        report_line(where + (slot.outcome == Outcome::failed ? slot.id_or_error : std::string(kNotUtf8Text)));
        // Should a thread of that id ever be saved, the file is kept beside it first.
        file_writer(paths[i]).keep_rejected();
        break;
      case Outcome::parsed:
        if (!is_safe_thread_id(slot.id_or_error)) {
          report_line(where + "the thread id `" + slot.id_or_error + "` can't be used as a file name");
        } else if (std::size_t first = chosen.at(slot.id_or_error); first != i) {
          report_line(where + "thread `" + slot.id_or_error + "` is already read from " + paths[first].string());
        } else {
          kept.push_back(i);
        }
        break;
    }
  }
  return kept;
}

std::optional<std::string> read_thread_file(const std::filesystem::path& path,
                                            const std::function<ThreadParse(std::string_view)>& parse,
                                            bool* unreadable) {
  Slot slot = read_one(path, 0, [&](std::size_t, std::string_view text, const ThreadTextRelease&) { return parse(text); });
  if (unreadable) {
    std::error_code error;
    *unreadable = slot.outcome == Outcome::unreadable && (std::filesystem::exists(path, error) || error);
  }
  if (slot.outcome == Outcome::failed) report_line("skipping " + path.string() + ": " + slot.id_or_error);
  if (slot.outcome == Outcome::not_utf8) report_line("skipping " + path.string() + ": " + std::string(kNotUtf8Text));
  if (slot.outcome == Outcome::failed || slot.outcome == Outcome::not_utf8) file_writer(path).keep_rejected();
  if (slot.outcome != Outcome::parsed) return std::nullopt;
  return std::move(slot.id_or_error);
}

void save_thread_file(std::string_view id, std::string_view text, std::uint64_t version) {
  auto dir = threads_dir();
  if (!dir) return;
  auto path = thread_file_path(id);
  if (!path) {
    const std::string error = "the thread id can't be used as a file name";
    report_line("couldn't save thread " + std::string(id) + ": " + error);
    set_record_failure(id, SaveFailure{*dir / std::string(id), error});
    return;
  }
  set_record_failure(id, std::nullopt);
  auto& writer = file_writer(*path);
  if (auto error = writer.write(std::string(text), version)) report_line(SaveFailure{*path, error.message()}.text());
}

void report_thread_serialize_failure(std::string_view id, std::string_view error) {
  report_line("couldn't save thread " + std::string(id) + ": " + std::string(error));
  auto dir = threads_dir();
  set_record_failure(
      id, SaveFailure{dir ? *dir / (std::string(id) + ".json") : std::filesystem::path(), std::string(error)});
}

void delete_thread_record(std::string_view id) {
  auto path = thread_file_path(id);
  if (!path) return;
  file_writer(*path).remove();
}

std::optional<SaveFailure> last_thread_save_failure(std::string_view id) {
  {
    std::lock_guard lock(failures_mutex);
    if (auto it = record_failures.find(id); it != record_failures.end()) return it->second;
  }
  auto path = thread_file_path(id);
  if (!path) return std::nullopt;
  return file_writer(*path).last_failure();
}

}  // namespace qc
