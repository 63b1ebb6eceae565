// The user's actions on whole threads and the undo records they leave.
#include "workspace/workspace_thread_actions.h"

#include <QtCore/QPointer>

#include <algorithm>

#include "session/thread_commands.h"
#include "session/thread_rules.h"
#include "workspace/branch_thread_plan.h"
#include "workspace/confirm_prompts.h"
#include "workspace/thread_status.h"
#include "workspace/thread_upkeep.h"
#include "workspace/workspace.h"
#include "workspace/workspace_undo.h"

namespace qc {

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

}  // namespace

WorkspaceThreadActions::WorkspaceThreadActions(Workspace& workspace) : workspace_(workspace) {}

void WorkspaceThreadActions::pin_thread(Session* session) {
  session->commands().pin(true);
  emit workspace_.changed();
}

void WorkspaceThreadActions::unpin_threads(const std::vector<Session*>& sessions) {
  for (Session* s : sessions) {
    if (!s->pinned) continue;
    s->commands().pin(false);
    workspace_.undo().push_undo({workspace_.thread_key(s), UndoKind::Unpinned});
  }
  emit workspace_.changed();
}

void WorkspaceThreadActions::unpin_thread(Session* session) {
  const WorkspaceServices& services = workspace_.services();
  if (!(services.confirm_unpin && services.confirm_unpin())) {
    const bool was = session->pinned;
    session->commands().pin(false);
    if (was) workspace_.undo().push_undo({workspace_.thread_key(session), UndoKind::Unpinned});
    emit workspace_.changed();
    return;
  }
  QPointer<Workspace> self(&workspace_);
  QPointer<Session> target(session);
  workspace_.ask({unpin_thread_prompt(session->title), false, [self, target] {
    if (!self || !target) return;
    const bool was = target->pinned;
    target->commands().pin(false);
    if (was) self->undo().push_undo({self->thread_key(target), UndoKind::Unpinned});
    emit self->changed();
  }, {}});
}

void WorkspaceThreadActions::settle_thread(Session* session) {
  const auto now = workspace_.now();
  const bool confirmed =
      settle_confirm_ && settle_confirm_->first == session && whole_seconds(settle_confirm_->second, now) < 3;
  const WorkspaceServices& services = workspace_.services();
  if (!confirmed && services.confirm_settle && services.confirm_settle()) {
    settle_confirm_ = std::make_pair(session, now);
    emit workspace_.redraw();
    return;
  }
  settle_threads({session});
}

void WorkspaceThreadActions::settle_threads(const std::vector<Session*>& sessions) {
  settle_confirm_.reset();
  for (Session* s : sessions) {
    if (s->settled) continue;
    workspace_.hand_focus_on(s);
    UndoEntry entry{workspace_.thread_key(s), UndoKind::Settled};
    entry.prior = UndoPrior{s->pinned, s->settled, s->settled_at};  // settling unpins: undo pins again
    s->commands().settle();
    workspace_.undo().push_undo(std::move(entry));
  }
  emit workspace_.changed();
}

void WorkspaceThreadActions::unsettle_thread(Session* session) {
  session->commands().unsettle(wall_now(workspace_.services()));
  emit workspace_.changed();
}

void WorkspaceThreadActions::wake_thread(Session* session) {
  session->commands().wake(wall_now(workspace_.services()));
  emit workspace_.changed();
}

void WorkspaceThreadActions::snooze_thread(const std::vector<Session*>& sessions, std::uint64_t until_ms) {
  for (Session* s : sessions) {
    if (needs_attention(status_facts(*s)) || s->worktree_plan) continue;
    workspace_.hand_focus_on(s);
    const auto before = s->snoozed_until;
    s->commands().snooze(until_ms, wall_now(workspace_.services()));
    if (before != s->snoozed_until) workspace_.undo().push_undo({workspace_.thread_key(s), UndoKind::Snoozed});
  }
  emit workspace_.changed();
}

void WorkspaceThreadActions::mark_threads_unread(const std::vector<Session*>& sessions) {
  for (Session* s : sessions) mark_unread(*s);
  emit workspace_.changed();
}

void WorkspaceThreadActions::archive_thread(Session* session) {
  workspace_.hand_focus_on(session);
  UndoPrior prior{session->pinned, session->settled, session->settled_at};
  const bool was_archived = session->archived;
  session->commands().settle();
  session->archived = true;
  session->pinned = false;
  session->notify();
  if (!was_archived) {
    UndoEntry entry{workspace_.thread_key(session), UndoKind::Archived};
    entry.prior = prior;
    workspace_.undo().push_undo(std::move(entry));
  }
  emit workspace_.changed();
}

void WorkspaceThreadActions::restore_archived_thread(Session* session) {
  auto project = workspace_.project_of(session);
  if (!project) return;
  session->archived = false;
  session->commands().unsettle(wall_now(workspace_.services()));
  workspace_.focus_thread(*project, session);
}

void WorkspaceThreadActions::rename_thread(Session* session, const std::string& text) {
  const std::string title = trimmed(text);
  if (title.empty()) {
    workspace_.toast({"warning", "", "Thread title cannot be empty"});
  } else if (title != session->title) {
    session->commands().rename(title);
  }
  emit workspace_.redraw();
}

bool WorkspaceThreadActions::regenerate_titles(const std::vector<Session*>& sessions) {
  if (sessions.empty()) return false;
  const WorkspaceServices& services = workspace_.services();
  const bool none_has_model = std::all_of(sessions.begin(), sessions.end(), [&](Session* s) {
    return services.text_model_missing && services.text_model_missing(s->project);
  });
  if (none_has_model) {
    workspace_.toast(
        {"error", sessions.size() == 1 ? "Failed to regenerate thread title" : "Failed to regenerate thread titles",
         "Pick a text generation model under Settings → General first."});
    return false;
  }
  for (Session* s : sessions) s->regenerate_title();
  emit workspace_.changed();
  return true;
}

void WorkspaceThreadActions::confirm_delete_threads(const std::vector<Session*>& sessions) {
  if (sessions.empty()) return;
  std::vector<QPointer<Session>> targets(sessions.begin(), sessions.end());
  auto run = [self = QPointer<Workspace>(&workspace_), targets] {
    if (!self) return;
    for (const auto& s : targets)
      if (s) self->delete_thread(s);
    emit self->changed();
  };
  const WorkspaceServices& services = workspace_.services();
  if (services.confirm_delete && !services.confirm_delete()) {
    run();
    return;
  }
  // Deleting loses the conversation: without a way to ask, nothing is deleted.
  workspace_.ask({delete_threads_prompt(sessions.size(), sessions.front()->title), true, run, {}, delete_buttons()});
}

void WorkspaceThreadActions::discard_draft(Session* session) {
  auto index = workspace_.project_of(session);
  if (!index) return;
  const Project& project = workspace_.projects()[*index];
  DraftPayload payload{project.path, project.environment};
  const std::uint64_t key = workspace_.thread_key(session);
  const bool was_active = workspace_.active() == session;
  const std::size_t project_index = *index;
  workspace_.detach_thread(session);
  workspace_.discarded_[key] = session;
  emit workspace_.changed();
  if (was_active) workspace_.new_thread(project_index);
  UndoEntry entry{key, UndoKind::Discarded};
  entry.payload = std::move(payload);
  workspace_.undo().push_undo(std::move(entry));
}

Session* WorkspaceThreadActions::new_thread_on_branch(Session* source) {
  std::vector<ProjectThreads> listing;
  for (const Project& p : workspace_.projects()) {
    ProjectThreads pt;
    pt.remote = p.environment.has_value();
    for (Session* s : p.threads) pt.threads.push_back(workspace_.thread_key(s));
    listing.push_back(std::move(pt));
  }
  auto plan = plan_new_thread_on_branch(listing, workspace_.thread_key(source), source->worktree,
                                        workspace_.thread_branch(source));
  if (!plan) return nullptr;
  // On a linked machine the new thread starts plainly: the host keeps the worktree.
  Session* s = workspace_.new_thread(plan->project);
  if (s && plan->worktree && !plan->remote) s->set_worktree(plan->worktree);
  return s;
}

void WorkspaceThreadActions::stop_subagent(const std::string& child_id) {
  if (Session* child = workspace_.find_thread(child_id)) child_stop_rule(*child);
  emit workspace_.redraw();
}

bool WorkspaceThreadActions::expire_confirmations(Clock::time_point now) {
  if (!settle_confirm_ || whole_seconds(settle_confirm_->second, now) <= 2) return false;
  settle_confirm_.reset();
  return true;
}

void WorkspaceThreadActions::forget(const Session* session) {
  if (settle_confirm_ && settle_confirm_->first == session) settle_confirm_.reset();
}

}  // namespace qc
