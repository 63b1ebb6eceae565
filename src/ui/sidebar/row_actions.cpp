#include "ui/sidebar/row_actions.h"

#include <chrono>

#include "session/thread_commands.h"
#include "toolkit/qstrings.h"
#include "ui/sidebar/sidebar_model.h"
#include "ui/sidebar/sidebar_text.h"
#include "workspace/snooze_presets.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::sidebar {

using toolkit::qs;

RowActions::RowActions(SidebarModel& sidebar) : QObject(&sidebar), sidebar_(sidebar) {}

// The rows act through the workspace's own thread actions, so what they do can be undone.
void RowActions::settle(const QString& id) {
  if (Session* s = sidebar_.find(id)) sidebar_.workspace_.thread_actions().settle_thread(s);
  sidebar_.rebuild();
}

void RowActions::wake(const QString& id) {
  if (Session* s = sidebar_.find(id)) sidebar_.workspace_.thread_actions().wake_thread(s);
  sidebar_.rebuild();
}

void RowActions::unsettle(const QString& id) {
  if (Session* s = sidebar_.find(id)) sidebar_.workspace_.thread_actions().unsettle_thread(s);
  sidebar_.rebuild();
}

void RowActions::unpin(const QString& id) {
  Session* s = sidebar_.find(id);
  if (!s || !s->pinned) return;
  sidebar_.workspace_.thread_actions().unpin_thread(s);  // asks first when confirm_unpin is on
  sidebar_.rebuild();
}

void RowActions::dismissWoke(const QString& id) {
  Session* s = sidebar_.find(id);
  if (!s || !s->woke) return;
  s->commands().dismiss_woke();
  sidebar_.rebuild();
}

SnoozeMenu RowActions::snoozeMenu(const QString& id) const {
  SnoozeMenu menu;
  menu.custom = qs(std::string(kCustomSnoozeLabel));
  if (!sidebar_.find(id)) return menu;
  const SidebarServices& services = sidebar_.services_;
  const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(services.wall_ms()));
  for (const SnoozePreset& p : snooze_presets(now, services.twelve_hour && services.twelve_hour()))
    menu.presets.push_back({qs(std::string(p.label)), qs(p.hint)});
  return menu;
}

void RowActions::snooze(const QString& id, int preset) {
  Session* s = sidebar_.find(id);
  if (!s) return;
  const SidebarServices& services = sidebar_.services_;
  const std::uint64_t now_ms = services.wall_ms();
  const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(now_ms));
  const auto presets = snooze_presets(now, services.twelve_hour && services.twelve_hour());
  if (preset < 0 || std::size_t(preset) >= presets.size()) return;
  const auto target =
      std::chrono::duration_cast<std::chrono::milliseconds>(presets[std::size_t(preset)].target.time_since_epoch())
          .count();
  // The row's thread alone, whatever is selected.
  sidebar_.workspace_.thread_actions().snooze_thread({s}, std::uint64_t(target));
  sidebar_.rebuild();
}

void RowActions::customSnooze(const QString& id) {
  if (sidebar_.find(id)) emit sidebar_.customSnoozeRequested({id});
}

void RowActions::openPullRequest(const QString& id) {
  Session* s = sidebar_.find(id);
  const auto& open_url = sidebar_.services_.open_url;
  if (!s || !s->pull_request || !is_web_address(s->pull_request->url) || !open_url) return;
  open_url(s->pull_request->url);
}

void RowActions::discardDraft(const QString& id) {
  Session* s = sidebar_.find(id);
  if (!s) return;
  sidebar_.workspace_.thread_actions().discard_draft(s);  // undoable; an active draft makes way for a new thread
  sidebar_.rebuild();
}

void RowActions::discardUnsent(const QString& id) {
  Session* s = sidebar_.find(id);
  if (s && sidebar_.services_.clear_draft) sidebar_.services_.clear_draft(*s);
  sidebar_.rebuild();
}

// ---- subagent rows ----

void RowActions::openSubagent(const QString& rowKey) {
  const SidebarRow* row = sidebar_.row_by_key(rowKey);
  if (!row || row->kind != RowKind::Subagent) return;
  const SubagentRowView& v = row->as<SubagentRowView>();
  Workspace& ws = sidebar_.workspace_;
  if (!v.child_thread.isEmpty()) {
    Session* child = ws.find_thread(v.child_thread.toStdString());
    if (!child) return;
    if (auto p = ws.project_of(child)) ws.focus_thread(*p, child);
    return;
  }
  Session* thread = row->thread;
  const int item = v.item;
  sidebar_.focus(thread);
  emit sidebar_.revealItem(qs(thread->id), item);
}

void RowActions::stopSubagent(const QString& rowKey) {
  const SidebarRow* row = sidebar_.row_by_key(rowKey);
  if (!row || row->kind != RowKind::Subagent) return;
  const auto found = sidebar_.find_subagent(*row, sidebar_.wall_ms());
  if (!found || !found->stop) return;
  if (found->stop->kind == StopTarget::Kind::Thread)
    sidebar_.workspace_.thread_actions().stop_subagent(found->stop->id);
  else
    row->thread->commands().stop_target(*found->stop);
  sidebar_.schedule();
}

}  // namespace qc::sidebar
