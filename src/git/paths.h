#pragma once
// Path comparisons by component on the real (canonical) paths, never as text prefixes.

#include <filesystem>
#include <optional>

namespace qc::git {

// The canonical form of `path` (links resolved as far as the path exists), else the path made
// absolute and normal.
std::filesystem::path real_path(const std::filesystem::path& path);

// `path` relative to `top`, compared component by component on their real paths: empty when they
// are the same folder, none when `path` does not lie below `top`.
std::optional<std::filesystem::path> relative_below(const std::filesystem::path& path,
                                                    const std::filesystem::path& top);

// Whether two paths name the same folder part by part ("a//b/" and "a/b" do).
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace qc::git
