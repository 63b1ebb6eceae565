#include "store/settings_path.h"

#include "store/dirs.h"

namespace qc {

std::optional<std::filesystem::path> settings_path() {
  auto folder = config_dir();
  if (!folder) return std::nullopt;
  return *folder / "settings.json";
}

}  // namespace qc
