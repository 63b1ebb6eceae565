#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qc {

// The whole content of a regular file, or none when it cannot be opened or read (a folder, a
// missing file, no permission).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace qc
