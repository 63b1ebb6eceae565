#pragma once
// The sidebar rows' menus: a right click on a row opens a draft's menu, the thread's, or the
// selection's when the row is one of the selected threads; the grouped list has menus of its own.

#include <optional>
#include <vector>

#include "workspace/thread_menus.h"

namespace qc {
class Session;
class Workspace;
}  // namespace qc

namespace qc::sidebar {

// `selection` in selection order; `scope` is the list's project filter (the thread menu offers to
// set or clear it).
Menu row_menu(const Workspace& workspace, Session& thread, const std::vector<Session*>& selection, bool grouped,
              std::optional<ProjectFilter> scope);

// Whether running the command chosen in a row's menu ends the multi-selection.
bool ends_selection(MenuCommand command);

}  // namespace qc::sidebar
