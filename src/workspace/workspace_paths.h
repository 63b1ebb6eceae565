#pragma once
// Path helpers shared by the workspace, its menus and the chat views: comparisons by
// component (no file-system access), the scratch folder, and program lookup on PATH.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc {

// The components of a path as same_path compares them: runs of "/" are one separator, a
// trailing "/" is ignored, "." is dropped except as the first component of a relative path, ".."
// is kept. An absolute path starts with the root component "/".
std::vector<std::string_view> path_components(std::string_view path);

// Equal component by component, bytes as they are: "/a//b/" equals "/a/b", "/a/./b" equals
// "/a/b", "/a/../b" does not equal "/b", and "./a" does not equal "a".
bool same_path(std::string_view a, std::string_view b);

// The data folder's "scratch" folder (the working folder of threads without a project), made
// on demand with mode 0700 (it holds agents' work); none when there is no data folder or it
// cannot be made. Nothing is reported.
std::optional<std::filesystem::path> scratch_dir();
std::optional<std::filesystem::path> scratch_dir(const std::optional<std::filesystem::path>& data_dir);

// The first of `names` found in the folders of PATH: folders in order first, then names in
// order within a folder. Only absolute folders count (an empty or relative entry would run
// whatever lies in the current folder), and a candidate must be a regular file (links
// followed) that this process may execute. None when PATH is unset or nothing matches.
std::optional<std::filesystem::path> find_on_path(const std::vector<std::string>& names);
std::optional<std::filesystem::path> find_on_path(const std::vector<std::string>& names,
                                                  std::optional<std::string_view> path_value);

}  // namespace qc
