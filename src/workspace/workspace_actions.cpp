// The user's actions on whole threads, their undo, and the menu commands that start them.
#include <QtCore/QList>

#include <algorithm>

#include "session/thread_rules.h"
#include "timeline/timeline_helpers.h"
#include "workspace/confirm_prompts.h"
#include "workspace/thread_status.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

namespace {

std::uint64_t wall_now(const WorkspaceServices& services) { return services.wall_ms ? services.wall_ms() : 0; }

}  // namespace

std::uint64_t Workspace::thread_key(const Session* session) const {
  if (auto it = books_.find(session); it != books_.end()) return it->second.key;
  for (const auto& [key, draft] : discarded_)
    if (draft == session) return key;
  return 0;
}

Session* Workspace::thread_by_key(std::uint64_t key) const {
  auto it = by_key_.find(key);
  return it == by_key_.end() ? nullptr : it->second;
}

std::vector<Session*> Workspace::threads_by_keys(const std::vector<std::uint64_t>& keys) const {
  std::vector<Session*> out;
  for (auto key : keys)
    if (Session* s = thread_by_key(key)) out.push_back(s);  // a thread gone since the menu was built is skipped
  return out;
}

std::optional<std::string> Workspace::thread_path(const Session* session) const {
  if (session->worktree) return session->worktree->root.string();
  if (auto index = project_of(session)) return projects_[*index].path;
  return std::nullopt;
}

std::optional<std::string> Workspace::thread_branch(const Session* session) const {
  if (session->worktree) return session->worktree->branch;
  if (auto index = project_of(session)) {
    const auto& git = projects_[*index].git;
    if (git && git->branch) return *git->branch;
  }
  return std::nullopt;
}

void Workspace::pin_thread(Session* session) {
  pin_rule(*session, true);
  emit changed();
}

void Workspace::unpin_threads(const std::vector<Session*>& sessions) {
  for (Session* s : sessions) {
    if (!s->pinned) continue;
    pin_rule(*s, false);
    push_undo({thread_key(s), UndoKind::Unpinned});
  }
  emit changed();
}

void Workspace::ask(ConfirmRequest request) const {
  if (services_.confirm)
    services_.confirm(std::move(request));
  else if (request.declined)
    request.declined();
}

void Workspace::unpin_thread(Session* session) {
  if (!(services_.confirm_unpin && services_.confirm_unpin())) {
    const bool was = session->pinned;
    pin_rule(*session, false);
    if (was) push_undo({thread_key(session), UndoKind::Unpinned});
    emit changed();
    return;
  }
  QPointer<Workspace> self(this);
  QPointer<Session> target(session);
  ask({unpin_thread_prompt(session->title), false, [self, target] {
    if (!self || !target) return;
    const bool was = target->pinned;
    pin_rule(*target, false);
    if (was) self->push_undo({self->thread_key(target), UndoKind::Unpinned});
    emit self->changed();
  }, {}});
}

void Workspace::unsettle_thread(Session* session) {
  unsettle_rule(*session, wall_now(services_));
  emit changed();
}

void Workspace::wake_thread(Session* session) {
  wake_rule(*session, wall_now(services_));
  emit changed();
}

void Workspace::snooze_thread(const std::vector<Session*>& sessions, std::uint64_t until_ms) {
  for (Session* s : sessions) {
    if (needs_attention(status_facts(*s)) || s->worktree_plan) continue;
    hand_focus_on(s);
    const auto before = s->snoozed_until;
    snooze_rule(*s, until_ms, wall_now(services_));
    if (before != s->snoozed_until) push_undo({thread_key(s), UndoKind::Snoozed});
  }
  emit changed();
}

void Workspace::mark_threads_unread(const std::vector<Session*>& sessions) {
  for (Session* s : sessions) mark_unread(*s);
  emit changed();
}

void Workspace::discard_draft(Session* session) {
  auto index = project_of(session);
  if (!index) return;
  const Project& project = projects_[*index];
  DraftPayload payload{project.path, project.environment};
  const std::uint64_t key = thread_key(session);
  const bool was_active = active_ == session;
  const std::size_t project_index = *index;
  detach_thread(session);
  discarded_[key] = session;
  emit changed();
  if (was_active) new_thread(project_index);
  UndoEntry entry{key, UndoKind::Discarded};
  entry.payload = std::move(payload);
  push_undo(std::move(entry));
}

void Workspace::confirm_delete_threads(const std::vector<Session*>& sessions) {
  if (sessions.empty()) return;
  std::vector<QPointer<Session>> targets(sessions.begin(), sessions.end());
  auto run = [self = QPointer<Workspace>(this), targets] {
    if (!self) return;
    for (const auto& s : targets)
      if (s) self->delete_thread(s);
    emit self->changed();
  };
  if (services_.confirm_delete && !services_.confirm_delete()) {
    run();
    return;
  }
  // Deleting loses the conversation: without a way to ask, nothing is deleted.
  ask({delete_threads_prompt(sessions.size(), sessions.front()->title), true, run, {}, delete_buttons()});
}

bool Workspace::regenerate_titles(const std::vector<Session*>& sessions) {
  if (sessions.empty()) return false;
  const bool none_has_model = std::all_of(sessions.begin(), sessions.end(), [&](Session* s) {
    return services_.text_model_missing && services_.text_model_missing(s->project);
  });
  if (none_has_model) {
    toast({"error", sessions.size() == 1 ? "Failed to regenerate thread title" : "Failed to regenerate thread titles",
           "Pick a text generation model under Settings → General first."});
    return false;
  }
  for (Session* s : sessions) s->regenerate_title();
  emit changed();
  return true;
}

void Workspace::hand_focus_on(Session* session) {
  if (!session || session != active_) return;
  std::vector<std::uint64_t> list;
  if (listed_threads_) {
    const SidebarSections sections = listed_threads_();
    for (const auto& e : sections.pinned) list.push_back(e.thread);
    for (const auto& e : sections.inbox) list.push_back(e.thread);
  } else {
    // Without a sidebar: pinned threads, then the rest of the inbox, newest first.
    std::vector<Session*> shown;
    const std::uint64_t now_ms = wall_now(services_);
    for (Session* s : threads()) {
      if (s->archived || s->settled || s->delegation || !first_user_message_text(s->items)) continue;
      if (s->snoozed_until && *s->snoozed_until > now_ms) continue;
      shown.push_back(s);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Session* a, const Session* b) {
      if (a->pinned != b->pinned) return a->pinned;
      return a->updated > b->updated;
    });
    for (Session* s : shown) list.push_back(thread_key(s));
  }
  const std::uint64_t key = thread_key(session);
  std::optional<std::uint64_t> next;
  if (auto it = std::find(list.begin(), list.end(), key); it != list.end()) {
    if (it + 1 != list.end())
      next = *(it + 1);
    else if (it != list.begin())
      next = *(it - 1);
  } else if (!list.empty()) {
    next = list.front();
  }
  if (next)
    if (Session* s = thread_by_key(*next); s && s != session)
      if (auto project = project_of(s)) {
        focus_thread(*project, s);
        return;
      }
  auto project = project_of(session);
  new_thread(project ? *project : focus_index_);
}

void Workspace::push_undo(UndoEntry entry) {
  undo_.push(std::move(entry), now());
  arm_undo_timer();
  emit redraw();
}

void Workspace::arm_undo_timer() {
  auto deadline = undo_.next_deadline();
  if (!deadline) {
    undo_timer_.stop();
    return;
  }
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now());
  undo_timer_.start(static_cast<int>(std::max<std::int64_t>(0, wait.count())));
}

void Workspace::expire_undo() {
  auto expiry = undo_.expire(now());
  for (const UndoEntry& entry : expiry.release) {
    // The draft can no longer come back: its agent goes, and the session with it.
    if (auto it = discarded_.find(entry.thread); it != discarded_.end()) {
      stop_agent_rule(*it->second);
      it->second->deleteLater();
      discarded_.erase(it);
    }
  }
  arm_undo_timer();
  if (expiry.cleared || !expiry.release.empty()) emit redraw();
}

bool Workspace::undo_thread_action() {
  auto batch = undo_.take_batch();
  if (batch.empty()) return false;
  for (const UndoEntry& entry : batch) {
    if (entry.kind == UndoKind::Discarded) {
      auto it = discarded_.find(entry.thread);
      if (it == discarded_.end()) continue;
      Session* draft = it->second;
      discarded_.erase(it);
      std::optional<std::size_t> project;
      if (entry.payload)
        for (std::size_t i = 0; i < projects_.size(); ++i)
          if (same_path(projects_[i].path, entry.payload->project_path) &&
              projects_[i].environment == entry.payload->project_host)
            project = i;
      if (!project) {
        stop_agent_rule(*draft);
        draft->deleteLater();
        continue;
      }
      projects_[*project].threads.push_back(draft);
      listen_to(draft, entry.thread);
      continue;
    }
    Session* s = thread_by_key(entry.thread);
    if (!s) continue;
    const auto updated = s->updated;
    switch (entry.kind) {
      case UndoKind::Settled:
        unsettle_rule(*s, wall_now(services_));
        if (entry.prior.pinned) pin_rule(*s, true);
        break;
      case UndoKind::Snoozed: wake_rule(*s, wall_now(services_)); break;
      case UndoKind::Unpinned: pin_rule(*s, true); break;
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
  emit changed();
  return true;
}

}  // namespace qc
