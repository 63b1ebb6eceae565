#include "ui/workspace/thread_commands.h"

namespace qc::ui {

std::uint64_t thread_key(const Session* session) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(session));
}

Session* thread_for_key(const Workspace& workspace, std::uint64_t key) {
  for (Session* s : workspace.threads())
    if (thread_key(s) == key) return s;
  return nullptr;
}

std::optional<std::string> thread_folder(const Workspace& workspace, const Session& session) {
  if (session.worktree) return session.worktree->root.string();
  if (const auto p = workspace.project_of(&session)) return workspace.projects()[*p].path;
  return std::nullopt;
}

ThreadMenuFacts thread_menu_facts(const Workspace& workspace, const Session& session, std::uint64_t now_ms) {
  ThreadMenuFacts f;
  fill_session_facts(f, session, now_ms);
  f.thread = thread_key(&session);
  const std::optional<std::size_t> p = workspace.project_of(&session);
  if (p) {
    const Project& project = workspace.projects()[*p];
    f.project = ThreadMenuFacts::Project{*p, project.path, project.environment, project.name};
  }
  if (session.worktree)
    f.branch = session.worktree->branch;
  else if (p && workspace.projects()[*p].git)
    f.branch = workspace.projects()[*p].git->branch;
  f.folder = thread_folder(workspace, session);
  return f;
}

bool is_untouched_draft(const Session& session) {
  // An agent that answered once leaves a session id to resume; a fresh thread has none yet.
  return session.items.empty() && !session.resume_id && session.status != SessionStatus::Working;
}

}  // namespace qc::ui
