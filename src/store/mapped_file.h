#pragma once
// A regular file mapped read-only, for readers that take their data in place rather than copy
// it. The mapping stays valid while the file is replaced (the store writes by renaming a new
// file over the old one), but not while someone cuts the same file short.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace qc {

class MappedFile {
 public:
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The content, starting on a page boundary; empty for an empty file.
  std::string_view bytes() const { return {static_cast<const char*>(at_), size_}; }

 private:
  friend std::shared_ptr<const MappedFile> map_whole_file(const std::filesystem::path&, std::error_code*);
  MappedFile(const void* at, std::size_t size) : at_(at), size_(size) {}

  const void* at_;
  std::size_t size_;
};

// The regular file at `path` mapped read-only (a symbolic link is followed), or none, with the
// refusals of `read_whole_file`: nothing else at the path is opened, and `error` is set only
// when a regular file is there but could not be opened or mapped.
std::shared_ptr<const MappedFile> map_whole_file(const std::filesystem::path& path,
                                                 std::error_code* error = nullptr);

}  // namespace qc
