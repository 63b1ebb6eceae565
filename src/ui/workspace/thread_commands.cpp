#include "ui/workspace/thread_commands.h"

namespace qc::ui {

std::optional<std::string> thread_folder(const Workspace& workspace, const Session& session) {
  return workspace.thread_path(&session);
}

ThreadMenuFacts thread_menu_facts(const Workspace& workspace, const Session& session, std::uint64_t now_ms) {
  return workspace.menu_facts(session, now_ms);
}

}  // namespace qc::ui
