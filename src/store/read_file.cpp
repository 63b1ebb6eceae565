#include "store/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace qc {

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t spare,
                                           std::error_code* error) {
  if (error) error->clear();
  auto fail = [error](int code) -> std::optional<std::string> {
    if (error && code != ENOENT && code != ENOTDIR) *error = std::error_code(code, std::generic_category());
    return std::nullopt;
  };
  // Looked at before the open: opening a FIFO waits for a writer, and opening a device can act
  // on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  // Non-blocking all the same, and checked again once open, in case the entry was swapped.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(errno);
  std::optional<std::string> result;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string data;
    // One read for the common case; the loop copes with files that grow or shrink meanwhile.
    data.reserve(static_cast<std::size_t>(st.st_size) + 1 + spare);
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    bool ok = true;
    while (true) {
      if (used == data.size()) data.resize(data.size() * 2);
      ssize_t n = ::read(fd, data.data() + used, data.size() - used);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (error) *error = std::error_code(errno, std::generic_category());
        ok = false;
        break;
      }
      if (n == 0) break;
      used += static_cast<std::size_t>(n);
    }
    if (ok) {
      if (data.capacity() < used + spare) data.reserve(used + spare);  // the file grew meanwhile
      data.resize(used);
      result = std::move(data);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace qc
