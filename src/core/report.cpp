#include "core/report.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace qc {

void report_line(std::string_view line) {
  std::string out = "quorline-code: ";
  out += line;
  out += '\n';
  const char* at = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace qc
