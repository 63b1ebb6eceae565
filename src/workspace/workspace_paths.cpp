#include "workspace/workspace_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "process/program_path.h"
#include "store/dirs.h"

namespace qc {

std::vector<std::string_view> path_components(std::string_view path) {
  std::vector<std::string_view> out;
  if (path.starts_with('/')) out.push_back(path.substr(0, 1));
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(path.find('/', i), path.size());
    const std::string_view part = path.substr(i, end - i);
    if (part != "." || out.empty()) out.push_back(part);
    i = end;
  }
  return out;
}

bool same_path(std::string_view a, std::string_view b) { return path_components(a) == path_components(b); }

std::optional<std::filesystem::path> scratch_dir(const std::optional<std::filesystem::path>& data_dir) {
  if (!data_dir || data_dir->empty()) return std::nullopt;
  std::filesystem::path dir = *data_dir / "scratch";
  std::error_code ec;
  std::filesystem::create_directories(*data_dir, ec);
  if (ec) return std::nullopt;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return dir;
}

std::optional<std::filesystem::path> scratch_dir() { return scratch_dir(data_dir()); }

std::optional<std::filesystem::path> find_on_path(const std::vector<std::string>& names,
                                                  std::optional<std::string_view> path_value) {
  // Folder by folder, each name in turn, so an earlier folder wins over a preferred name in a
  // later one (as a shell finds it); what counts as a program is the process module's rule.
  if (!path_value) return std::nullopt;
  std::string_view rest = *path_value;
  while (true) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    for (const std::string& name : names)
      if (auto found = process::find_program(name, dir)) return std::filesystem::path(*found);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> find_on_path(const std::vector<std::string>& names) {
  const char* path = std::getenv("PATH");
  return find_on_path(names, path ? std::optional<std::string_view>(path) : std::nullopt);
}

}  // namespace qc
