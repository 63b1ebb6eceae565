#include "ui/workspace_actions/workspace_actions.h"

#include "actions/actions.h"
#include "store/settings_store.h"
#include "ui/workspace/new_thread.h"
#include "workspace/thread_order.h"
#include "workspace/thread_status.h"
#include "workspace/workspace.h"
#include "workspace/workspace_editors.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_undo.h"

namespace qc::ui {

void WorkspaceActions::attach(FeatureHost& host) {
  FeatureHost* frame = &host;
  if (!grouped_) grouped_ = [] { return settings_store::grouped_sidebar(); };
  auto grouped = grouped_;
  const auto ws = [frame]() -> Workspace* { return frame->workspace(); };

  host.on_action<actions::ToggleSidebar>([frame] {
    frame->set_sidebar_open(!frame->sidebar_open());
    return true;
  });
  // Nothing to take back: the keystroke goes on (a text field's own undo).
  host.on_action<actions::UndoThreadAction>([ws] { return ws() && ws()->undo().undo_thread_action(); });
  host.on_action<actions::OpenInEditor>([ws] {
    if (!ws() || ws()->editors().installed().empty()) return false;
    ws()->editors().open_in_editor(ws()->editors().preferred_editor());
    return true;
  });
  host.on_action<actions::NewThread>([frame, grouped] {
    start_thread_or_choose_project(*frame, grouped());
    return true;
  });
  host.on_action<actions::NewThreadLocal>([frame] {
    start_thread_or_choose_project(*frame, true);
    return true;
  });
  host.on_action<actions::NewThreadWithoutProject>([ws] {
    if (ws()) ws()->new_thread_without_project();
    return true;
  });
  // Drafts are never settled or pinned from the keyboard; settling here never asks.
  host.on_action<actions::SettleThread>([frame, ws] {
    Session* active = ws() ? ws()->active() : nullptr;
    if (!active || is_unstarted_draft(*active)) return true;
    if (active->settled)
      frame->run_thread_command(MenuAction{MenuCommand::UnsettleThread, {ws()->thread_key(active)}});
    else
      ws()->thread_actions().settle_threads({active});
    return true;
  });
  host.on_action<actions::PinThread>([frame, ws] {
    Session* active = ws() ? ws()->active() : nullptr;
    if (!active || is_unstarted_draft(*active)) return true;
    frame->run_thread_command(MenuAction{active->pinned ? MenuCommand::UnpinThread : MenuCommand::PinThread,
                                         {ws()->thread_key(active)}});
    return true;
  });
  const auto step = [frame, ws](int direction) {
    if (!ws()) return true;
    Session* active = ws()->active();
    const std::optional<std::uint64_t> key =
        active ? std::optional<std::uint64_t>(ws()->thread_key(active)) : std::nullopt;
    if (const auto next = adjacent_thread(frame->thread_order(), key, direction)) frame->focus_entry(*next);
    return true;
  };
  host.on_action<actions::NextThread>([step] { return step(1); });
  host.on_action<actions::PreviousThread>([step] { return step(-1); });
  host.on_action<actions::CopyThreadReference>([frame, ws] {
    Session* active = ws() ? ws()->active() : nullptr;
    if (!active) return true;
    if (active->pull_request)
      frame->copy(active->pull_request->url, "PR link copied");
    else
      frame->copy(active->id, "Thread ID copied");
    return true;
  });
}

}  // namespace qc::ui
