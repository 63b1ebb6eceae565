#include "store/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace qc {

MappedFile::~MappedFile() {
  if (size_ > 0) ::munmap(const_cast<void*>(at_), size_);
}

std::shared_ptr<const MappedFile> map_whole_file(const std::filesystem::path& path, std::error_code* error) {
  if (error) error->clear();
  auto fail = [error](int code) -> std::shared_ptr<const MappedFile> {
    if (error && code != ENOENT && code != ENOTDIR) *error = std::error_code(code, std::generic_category());
    return nullptr;
  };
  // As read_whole_file: looked at before the open, which could wait on a FIFO or act on a device.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(errno);
  std::shared_ptr<const MappedFile> mapped;
  int code = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) {
      mapped.reset(new MappedFile(nullptr, 0));  // mmap refuses an empty length
    } else {
      // Populated at once: the readers go through every byte, and one pass costs less than a
      // fault per page.
      void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (at == MAP_FAILED)
        code = errno;
      else
        mapped.reset(new MappedFile(at, size));
    }
  }
  ::close(fd);
  return code ? fail(code) : mapped;
}

}  // namespace qc
