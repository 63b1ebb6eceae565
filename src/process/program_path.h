#pragma once
// Finding a program the way a shell would, but only in absolute folders: an empty or relative
// PATH entry would make the current folder (whatever it is) a source of programs.

#include <optional>
#include <string>
#include <string_view>

namespace qc::process {

// A regular file with an execute bit.
bool is_executable_file(const std::string& path);

// The first executable `name` in the absolute folders of `path_value` (a PATH value); none for
// an empty name or one holding "/".
std::optional<std::string> find_program(std::string_view name, std::optional<std::string_view> path_value);
// The same in this process's PATH.
std::optional<std::string> find_program(std::string_view name);

}  // namespace qc::process
