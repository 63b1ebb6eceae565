#include "process/program_path.h"

#include <sys/stat.h>

#include <cstdlib>

namespace qc::process {

bool is_executable_file(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

std::optional<std::string> find_program(std::string_view name, std::optional<std::string_view> path_value) {
  if (!path_value || name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::string_view rest = *path_value;
  while (true) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (dir.starts_with('/')) {
      std::string candidate(dir);
      if (!candidate.ends_with('/')) candidate += '/';
      candidate += name;
      if (is_executable_file(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::optional<std::string> find_program(std::string_view name) {
  const char* path = std::getenv("PATH");
  return find_program(name, path ? std::optional<std::string_view>(path) : std::nullopt);
}

}  // namespace qc::process
