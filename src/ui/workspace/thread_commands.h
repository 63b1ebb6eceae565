#pragma once
// What the view side needs to build a thread's menus: the facts of a thread and its folder. A
// thread's key is the workspace's (`Workspace::thread_key`); whether it is still an unstarted
// draft is `is_unstarted_draft`.

#include <cstdint>

#include "workspace/thread_menus.h"
#include "workspace/workspace.h"

namespace qc::ui {

ThreadMenuFacts thread_menu_facts(const Workspace& workspace, const Session& session, std::uint64_t now_ms);

// The folder a thread works in: its worktree, else its project's folder.
std::optional<std::string> thread_folder(const Workspace& workspace, const Session& session);

}  // namespace qc::ui
