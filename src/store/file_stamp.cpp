#include "store/file_stamp.h"

#include <sys/stat.h>

namespace qc {

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  constexpr std::int64_t kNs = 1'000'000'000;
  return FileStamp{std::uint64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                   std::int64_t(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec, std::uint64_t(st.st_ino),
                   std::uint64_t(st.st_dev)};
}

}  // namespace qc
