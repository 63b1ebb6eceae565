#include "store/remote_key.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/remote_key_source.h"

namespace qc {

std::optional<std::string> new_remote_key_from(const char* source, std::string* error) {
  auto fail = [&](int e) -> std::optional<std::string> {
    if (error) *error = std::string("couldn't read ") + source + ": " + std::strerror(e);
    return std::nullopt;
  };
  const int fd = ::open(source, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  unsigned char bytes[24];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int e = n == 0 ? EIO : errno;  // a source that runs dry gives no key
      ::close(fd);
      return fail(e);
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(48);
  for (unsigned char b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 0x0f];
  }
  return key;
}

std::optional<std::string> new_remote_key(std::string* error) { return new_remote_key_from("/dev/urandom", error); }

}  // namespace qc
