#include "store/dirs.h"

#include <cstdlib>

namespace qc {
namespace {

std::optional<std::filesystem::path> base_dir(const char* xdg_variable, const char* home_relative) {
  if (const char* xdg = std::getenv(xdg_variable); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / "quorline-code";
  if (const char* home = std::getenv("HOME"); home != nullptr)
    return std::filesystem::path(home) / home_relative / "quorline-code";
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> config_dir() { return base_dir("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> data_dir() { return base_dir("XDG_DATA_HOME", ".local/share"); }

std::optional<std::filesystem::path> cache_dir() { return base_dir("XDG_CACHE_HOME", ".cache"); }

}  // namespace qc
