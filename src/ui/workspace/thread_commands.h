#pragma once
// What the view side needs to build a thread's menus and find its threads again: the key a menu
// carries for a thread, the facts of a thread, and whether a thread is still an untouched draft.

#include <cstdint>

#include "workspace/thread_menus.h"
#include "workspace/workspace.h"

namespace qc::ui {

// The workspace's key of a thread in menus and selections.
std::uint64_t thread_key(const Session* session);
// The thread of a key, looked up among the workspace's threads (none when it is gone).
Session* thread_for_key(const Workspace& workspace, std::uint64_t key);

ThreadMenuFacts thread_menu_facts(const Workspace& workspace, const Session& session, std::uint64_t now_ms);

// No timeline items and never started: the header offers the project's menu instead.
bool is_untouched_draft(const Session& session);

// The folder a thread works in: its worktree, else its project's folder.
std::optional<std::string> thread_folder(const Workspace& workspace, const Session& session);

}  // namespace qc::ui
