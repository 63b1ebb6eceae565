#pragma once

#include <filesystem>
#include <optional>

namespace qc {

// The program's configuration folder: $XDG_CONFIG_HOME when it holds an absolute path, else
// $HOME/.config, joined with "quorline-code"; none when neither applies. Read anew every call.
std::optional<std::filesystem::path> config_dir();

// The data folder: $XDG_DATA_HOME when absolute, else $HOME/.local/share, joined with
// "quorline-code"; none when neither applies. Not created here: the first write creates it.
std::optional<std::filesystem::path> data_dir();

// The cache folder: $XDG_CACHE_HOME when absolute, else $HOME/.cache, joined with
// "quorline-code"; none when neither applies. What it holds can be made again.
std::optional<std::filesystem::path> cache_dir();

}  // namespace qc
