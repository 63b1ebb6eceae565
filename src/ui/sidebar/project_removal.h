#pragma once
// Removing a project from the sidebar: a project that still holds threads first warns, then
// its removal is confirmed, then the worktrees only its threads use are asked about; only after
// every answer are the threads deleted and the project removed.

#include <cstddef>
#include <functional>
#include <string>

#include "workspace/workspace.h"

namespace qc::sidebar {

struct RemovalServices {
  // A yes/no question in the window; `yes` runs when confirmed.
  std::function<void(std::string text, std::function<void()> yes, std::function<void()> no)> ask;
  // The warning notification with one action button ("Delete anyway").
  std::function<void(std::string title, std::string message, std::string action, std::function<void()> act)> warn;
  std::function<bool()> cleanup_deleted_worktrees;
  std::string machine_label = "Local";
};

// The threads that count: started ones (fresh drafts do not).
std::size_t removal_thread_count(const Project& project);
// The confirmation text, its first line the question; `environment` is "Local" or the linked
// machine's label.
std::string removal_message(const Project& project, std::size_t threads, const std::string& environment);

void prompt_remove_project(Workspace& workspace, std::size_t project, const RemovalServices& services);

}  // namespace qc::sidebar
