#pragma once
// The project a command without one of its own goes to: the active thread's, else the first.

#include <cstddef>
#include <optional>

namespace qc {

class Workspace;

std::optional<std::size_t> target_project(const Workspace& workspace);

}  // namespace qc
