#include "ui/workspace/thread_commands.h"

#include "workspace/thread_status.h"

namespace qc::ui {

std::uint64_t thread_key(const Session* session) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(session));
}

Session* thread_for_key(const Workspace& workspace, std::uint64_t key) { return workspace.thread_by_key(key); }

std::optional<std::string> thread_folder(const Workspace& workspace, const Session& session) {
  return workspace.thread_path(&session);
}

ThreadMenuFacts thread_menu_facts(const Workspace& workspace, const Session& session, std::uint64_t now_ms) {
  return workspace.menu_facts(session, now_ms);
}

bool is_untouched_draft(const Session& session) { return is_unstarted_draft(session); }

}  // namespace qc::ui
