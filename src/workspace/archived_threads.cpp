#include "workspace/archived_threads.h"

#include "session/session.h"
#include "workspace/workspace.h"
#include "workspace/workspace_services.h"
#include "workspace/workspace_thread_actions.h"

namespace qc {

std::uint64_t archived_at(const Session& session) { return session.settled_at.value_or(session.updated); }

void archived_thread_unarchive(const ArchivedThreadHandles& h) {
  if (h.workspace && h.session) {
    h.workspace->thread_actions().restore_archived_thread(h.session);
    if (h.show_thread) h.show_thread();
  }
  if (h.render_settings) h.render_settings();
}

void archived_thread_delete(const ArchivedThreadHandles& h) {
  auto remove = [h] {
    if (h.workspace && h.session) h.workspace->delete_thread(h.session);
    if (h.render_settings) h.render_settings();
  };
  Workspace* ws = h.workspace;
  if (!ws) {
    if (h.render_settings) h.render_settings();
    return;
  }
  const WorkspaceServices& services = ws->services();
  if (services.confirm_delete && !services.confirm_delete()) return remove();
  // Deleting loses the conversation: without a way to ask, nothing is deleted.
  ws->ask({kArchivedDeletePrompt, true, remove, {}, delete_buttons("Delete")});
}

std::vector<ArchivedMenuItem> archived_thread_menu(std::vector<ArchivedMenuItem> menu,
                                                   const ArchivedThreadHandles& handles) {
  menu.push_back({"Unarchive", [handles] { archived_thread_unarchive(handles); }});
  menu.push_back({"Delete", [handles] { archived_thread_delete(handles); }});
  return menu;
}

}  // namespace qc
