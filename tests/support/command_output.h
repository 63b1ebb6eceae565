#pragma once

#include <cstdio>
#include <string>

namespace qc::test {

// What a shell command prints on standard output; empty when it cannot be started.
inline std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace qc::test
