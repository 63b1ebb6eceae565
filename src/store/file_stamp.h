#pragma once
// What stat says of a file, enough to tell that it is still the file read before without
// reading it again: a write in place moves its times, a replacement brings another inode.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qc {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t ctime_ns = 0;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (a symbolic link followed); none for anything else.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace qc
