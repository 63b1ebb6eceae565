#include "ui/sidebar/row_menus.h"

#include <algorithm>
#include <chrono>

#include "ui/workspace/thread_commands.h"
#include "workspace/snooze_presets.h"
#include "workspace/thread_status.h"
#include "workspace/workspace.h"

namespace qc::sidebar {

Menu row_menu(const Workspace& ws, Session& thread, const std::vector<Session*>& selection, bool grouped,
              std::optional<ProjectFilter> scope) {
  const auto now = std::chrono::system_clock::now();
  const auto now_ms =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  if (is_unstarted_draft(thread)) {
    const ThreadMenuFacts f = ui::thread_menu_facts(ws, thread, now_ms);
    std::optional<std::string> scratch;
    if (ws.services().scratch_dir) {
      if (const auto dir = ws.services().scratch_dir()) scratch = dir->string();
    }
    return draft_context_menu(DraftMenuFacts{f.thread, f.folder, f.branch, f.project}, scratch);
  }
  const bool clicked_in = std::find(selection.begin(), selection.end(), &thread) != selection.end();
  std::vector<ThreadMenuFacts> listed;
  for (Session* s : selection) listed.push_back(ui::thread_menu_facts(ws, *s, now_ms));
  switch (choose_row_menu(clicked_in, listed.size(), grouped)) {
    case RowMenu::Selection:
      return selection_context_menu(listed, snooze_presets());
    case RowMenu::GroupedSelection:
      return grouped_selection_context_menu(listed);
    case RowMenu::GroupedThread:
      return grouped_thread_context_menu(ui::thread_menu_facts(ws, thread, now_ms));
    case RowMenu::Thread:
      break;
  }
  return thread_context_menu(ui::thread_menu_facts(ws, thread, now_ms), true, scope, snooze_presets());
}

bool ends_selection(MenuCommand command) {
  switch (command) {
    case MenuCommand::UnpinThread:
    case MenuCommand::UnpinThreads:
    case MenuCommand::MarkUnread:
    case MenuCommand::RegenerateTitles:
    case MenuCommand::ToggleProjectFilter:
      return true;
    default:
      return false;
  }
}

}  // namespace qc::sidebar
