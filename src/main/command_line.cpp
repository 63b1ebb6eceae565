#include "main/command_line.h"

#include <climits>
#include <cstdlib>

namespace qc {

std::string resolve_project_path(const std::string& typed) {
  char* resolved = ::realpath(typed.c_str(), nullptr);
  if (!resolved) return typed;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::optional<std::string> project_path_from_args(int argc, const char* const* argv) {
  if (argc < 2 || !argv || !argv[1]) return std::nullopt;
  return resolve_project_path(std::string(argv[1]));
}

}  // namespace qc
