#pragma once
// The session log files of one source: found below a folder by their modification time, read
// line by line through a fixed buffer, and parsed on up to eight threads in file order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <thread>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/date_time.h"
#include "usage/usage_records.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::usage {

inline constexpr std::size_t kReadBuffer = 262'144;
// A longer line is skipped whole, unread: no usage line of an agent comes near it, and the
// memory of a collection stays that of its buffers.
inline constexpr std::size_t kMaxLine = 32u << 20;
// No more of one file is read: a log that large is not an agent's, and a sparse file of a
// terabyte costs no more than this.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// Every "*.jsonl" regular file below `root` (a link counts when it leads to one; links to folders
// are not followed) changed at or after `since`, depth first, the last listed folder first.
// Folders and entries that cannot be read are skipped.
std::vector<std::filesystem::path> list_session_files(const std::filesystem::path& root, clock::UtcTime since);

// Calls `line` with each line of the file (without its "\n"; the last may lack one), up to the
// size it had when opened and at most kMaxFileBytes. False when the file cannot be opened without waiting or is not a
// regular file; a read error ends the file after the lines read before it.
bool for_each_line(const std::filesystem::path& path, const std::function<void(std::string_view)>& line);

// Threads for `files` files: the processors available (at most 8, 4 when unknown); the chunk
// size is the files divided by them, rounded up.
struct ParseChunks {
  std::size_t threads = 1;
  std::size_t chunk = 1;
  std::size_t count = 0;  // chunks
};
ParseChunks parse_chunks(std::size_t files, unsigned processors);

// Each file parsed by `parse(path, source name, since)`, the chunks spread over the jobs' pool;
// the results joined in file order, as if parsed one after the other.
template <class Result>
std::vector<Result> parse_files_in_parallel(
    jobs::Jobs& jobs, const std::vector<std::filesystem::path>& files, const UsageSource& source,
    clock::UtcTime since,
    const std::function<std::vector<Result>(const std::filesystem::path&, const std::string&, clock::UtcTime)>& parse);

// The runner behind it: `file(chunk, path)` for every file, each chunk's files in order on one
// thread, the chunks spread over threads of their own (never the pool's) and this thread.
void run_file_chunks(jobs::Jobs& jobs, const std::vector<std::filesystem::path>& files, const ParseChunks& chunks,
                     const std::function<void(std::size_t chunk, const std::filesystem::path&)>& file);

template <class Result>
std::vector<Result> parse_files_in_parallel(
    jobs::Jobs& jobs, const std::vector<std::filesystem::path>& files, const UsageSource& source,
    clock::UtcTime since,
    const std::function<std::vector<Result>(const std::filesystem::path&, const std::string&, clock::UtcTime)>& parse) {
  const ParseChunks chunks = parse_chunks(files.size(), std::thread::hardware_concurrency());
  std::vector<std::vector<Result>> parts(chunks.count);
  run_file_chunks(jobs, files, chunks, [&](std::size_t c, const std::filesystem::path& path) {
    std::vector<Result> rows = parse(path, source.name, since);
    parts[c].insert(parts[c].end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  });
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  std::vector<Result> out;
  out.reserve(total);
  for (auto& part : parts) out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  return out;
}

}  // namespace qc::usage
