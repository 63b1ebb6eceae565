// Undoing the thread actions of the last batch, and the end of the undo window.
#include "workspace/workspace_undo.h"

#include <algorithm>

#include "session/thread_commands.h"
#include "session/thread_rules.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

WorkspaceUndo::WorkspaceUndo(Workspace& workspace) : workspace_(workspace) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &workspace_, [this] { expire_undo(); });
}

void WorkspaceUndo::push_undo(UndoEntry entry) {
  log_.push(std::move(entry), workspace_.now());
  arm_undo_timer();
  emit workspace_.redraw();
}

void WorkspaceUndo::arm_undo_timer() {
  auto deadline = log_.next_deadline();
  if (!deadline) {
    timer_.stop();
    return;
  }
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - workspace_.now());
  timer_.start(static_cast<int>(std::max<std::int64_t>(0, wait.count())));
}

void WorkspaceUndo::expire_undo() {
  auto expiry = log_.expire(workspace_.now());
  auto& discarded = workspace_.discarded_;
  for (const UndoEntry& entry : expiry.release) {
    // The draft can no longer come back: its agent goes, and the session with it.
    if (auto it = discarded.find(entry.thread); it != discarded.end()) {
      stop_agent_rule(*it->second);
      it->second->deleteLater();
      discarded.erase(it);
    }
  }
  arm_undo_timer();
  if (expiry.cleared || !expiry.release.empty()) emit workspace_.redraw();
}

bool WorkspaceUndo::undo_thread_action() {
  auto batch = log_.take_batch();
  if (batch.empty()) return false;
  const WorkspaceServices& services = workspace_.services();
  auto& discarded = workspace_.discarded_;
  const auto& projects = workspace_.projects();
  for (const UndoEntry& entry : batch) {
    if (entry.kind == UndoKind::Discarded) {
      auto it = discarded.find(entry.thread);
      if (it == discarded.end()) continue;
      Session* draft = it->second;
      discarded.erase(it);
      std::optional<std::size_t> project;
      if (entry.payload)
        for (std::size_t i = 0; i < projects.size(); ++i)
          if (same_path(projects[i].path, entry.payload->project_path) &&
              projects[i].environment == entry.payload->project_host)
            project = i;
      if (!project) {
        stop_agent_rule(*draft);
        draft->deleteLater();
        continue;
      }
      workspace_.put_back_draft(*project, draft, entry.thread);
      continue;
    }
    Session* s = workspace_.thread_by_key(entry.thread);
    if (!s) continue;
    const auto updated = s->updated;
    switch (entry.kind) {
      case UndoKind::Settled:
        s->commands().unsettle(wall_now(services));
        if (entry.prior.pinned) s->commands().pin(true);
        break;
      case UndoKind::Snoozed: s->commands().wake(wall_now(services)); break;
      case UndoKind::Unpinned: s->commands().pin(true); break;
      case UndoKind::Archived:
        s->archived = false;
        s->pinned = entry.prior.pinned;
        s->settled = entry.prior.settled;
        s->settled_at = entry.prior.settled_at;
        break;
      case UndoKind::Discarded: break;
    }
    s->updated = updated;
    s->notify();
  }
  emit workspace_.changed();
  return true;
}

}  // namespace qc
