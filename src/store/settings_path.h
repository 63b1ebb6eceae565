#pragma once

#include <filesystem>
#include <optional>

namespace qc {

// Where settings.json lives: $XDG_CONFIG_HOME (absolute only) or $HOME/.config, then
// "quorline-code/settings.json"; none without either. Worked out on every call, takes no lock.
std::optional<std::filesystem::path> settings_path();

}  // namespace qc
