#include "ui/workspace/thread_commands.h"

namespace qc::ui {

std::optional<std::string> thread_folder(const Workspace& workspace, const Session& session) {
  return workspace.thread_path(&session);
}

ThreadMenuFacts thread_menu_facts(const Workspace& workspace, const Session& session, std::uint64_t now_ms) {
  ThreadMenuFacts facts;
  fill_session_facts(facts, session, now_ms);
  facts.thread = workspace.thread_key(&session);
  facts.branch = workspace.thread_branch(&session);
  facts.folder = workspace.thread_path(&session);
  if (const auto index = workspace.project_of(&session)) {
    const Project& p = workspace.projects()[*index];
    facts.project = ThreadMenuFacts::Project{*index, p.path, p.environment, p.name};
  }
  return facts;
}

}  // namespace qc::ui
