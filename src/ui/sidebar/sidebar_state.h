#pragma once
// The sidebar's view state: the project it is scoped to, the folded projects of the grouped list,
// the shelves that are open and the multi-selection. All but the selection are saved in
// state.json with the window's own state, exactly as the workspace once saved them.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/app_state.h"

namespace qc {
class Workspace;
}

namespace qc::sidebar {

struct SidebarState {
  // A project's folder and its machine (none: this one).
  std::optional<std::pair<std::string, std::optional<std::string>>> project_scope;
  std::set<std::string> collapsed_projects;
  bool working_expanded = false;
  bool snoozed_expanded = false;
  bool settled_expanded = false;
  std::vector<std::uint64_t> selection;  // the workspace's keys, in selection order

  // What state.json holds of it; a scope only while it names one of the workspace's projects.
  void restore(const AppState& state, const Workspace& workspace);
  void write(AppState& state) const;
  // A scope that names no project of the workspace any more goes; true when it went.
  bool drop_gone_scope(const Workspace& workspace);
};

}  // namespace qc::sidebar
