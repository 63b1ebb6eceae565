#pragma once

#include <optional>
#include <string>

namespace qc {

// The one optional argument, a project path, as raw bytes. The program name is skipped,
// further arguments are ignored, and nothing is an option: "-platform" or "--help" is a
// path like any other. Resolved with realpath when possible, else kept as typed.
std::optional<std::string> project_path_from_args(int argc, const char* const* argv);

// realpath of `typed`, or `typed` unchanged when it cannot be resolved.
std::string resolve_project_path(const std::string& typed);

}  // namespace qc
