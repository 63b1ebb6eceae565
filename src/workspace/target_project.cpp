#include "workspace/target_project.h"

#include "workspace/workspace.h"

namespace qc {

std::optional<std::size_t> target_project(const Workspace& ws) {
  if (ws.projects().empty()) return std::nullopt;
  if (const Session* open = ws.active()) {
    if (const auto p = ws.project_of(open); p && *p < ws.projects().size()) return p;
  }
  return std::size_t(0);
}

}  // namespace qc
