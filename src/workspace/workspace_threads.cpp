// Thread operations: new threads, rename, archive, settle, restore, stop and delete.
#include <QPointer>

#include <algorithm>

#include "git/worktrees.h"
#include "jobs/jobs.h"
#include "session/thread_rules.h"
#include "store/thread_files.h"
#include "workspace/thread_filters.h"
#include "workspace/thread_upkeep.h"
#include "workspace/branch_thread_plan.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

namespace qc {

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool folder_exists(const std::filesystem::path& p) {
  std::error_code error;
  return std::filesystem::exists(p, error);
}

}  // namespace

Session* Workspace::new_thread(std::size_t project, std::optional<WorktreePlan> plan) {
  if (project >= projects_.size() || projects_[project].environment) return nullptr;
  ThreadSetup setup = services_.draft_setup ? services_.draft_setup(projects_[project].path, active_) : ThreadSetup{};
  setup.project = projects_[project].path;
  setup.worktree_plan = std::move(plan);
  Session* s = add_thread(project, Session::create_local(std::move(setup), session_services()));
  focus_thread(project, s);
  return s;
}

Session* Workspace::new_thread_without_project() {
  const auto scratch = services_.scratch_dir ? services_.scratch_dir() : scratch_dir();
  if (!scratch) return nullptr;
  return new_thread(ensure_project(scratch->string(), std::string("No project")));
}

Session* Workspace::implement_plan_in_new_thread(const Session* source, const std::string& plan) {
  const auto project = project_of(source);
  Session* s = project ? new_thread(*project) : nullptr;
  if (!s) {
    toast({"warning", "", "A new thread could not be started in this project"});
    return nullptr;
  }
  s->send_message("Implement this plan:\n\n" + plan, {});
  return s;
}

void Workspace::settings_changed(const QStringList& keys) { emit settingsChanged(keys); }

QMetaObject::Connection Workspace::follow_settings(const QObject* receiver, QStringList keys, settings::FollowFn fn) {
  return settings::follow(this, &Workspace::settingsChanged, receiver, std::move(keys), std::move(fn));
}

void Workspace::rename_thread(Session* session, const std::string& text) {
  const std::string title = trimmed(text);
  if (title.empty()) {
    toast({"warning", "", "Thread title cannot be empty"});
  } else if (title != session->title) {
    session->rename(title);
  }
  emit redraw();
}

void Workspace::archive_thread(Session* session) {
  hand_focus_on(session);
  UndoPrior prior{session->pinned, session->settled, session->settled_at};
  const bool was_archived = session->archived;
  session->settle();
  session->archived = true;
  session->pinned = false;
  session->notify();
  if (!was_archived) {
    UndoEntry entry{thread_key(session), UndoKind::Archived};
    entry.prior = prior;
    push_undo(std::move(entry));
  }
  emit changed();
}

void Workspace::settle_thread(Session* session) {
  const bool confirmed = settle_confirm && settle_confirm->first == session &&
                         whole_seconds(settle_confirm->second, now()) < 3;
  if (!confirmed && services_.confirm_settle && services_.confirm_settle()) {
    settle_confirm = std::make_pair(session, now());
    emit redraw();
    return;
  }
  settle_threads({session});
}

void Workspace::settle_threads(const std::vector<Session*>& sessions) {
  settle_confirm.reset();
  for (Session* s : sessions) {
    if (s->settled) continue;
    hand_focus_on(s);
    UndoEntry entry{thread_key(s), UndoKind::Settled};
    entry.prior = UndoPrior{s->pinned, s->settled, s->settled_at};  // settling unpins: undo pins again
    s->settle();
    push_undo(std::move(entry));
  }
  emit changed();
}

void Workspace::restore_archived_thread(Session* session) {
  auto project = project_of(session);
  if (!project) return;
  session->archived = false;
  unsettle_rule(*session, services_.wall_ms ? services_.wall_ms() : 0);
  focus_thread(*project, session);
}

void Workspace::stop_subagent(const std::string& child_id) {
  if (Session* child = find_thread(child_id)) child_stop_rule(*child);
  emit redraw();
}

std::vector<std::pair<std::size_t, Session*>> Workspace::archived_threads() const {
  std::vector<std::pair<std::size_t, Session*>> found;
  for (std::size_t i = 0; i < projects_.size(); ++i)
    for (Session* s : projects_[i].threads)
      if (s->archived && !s->delegation) found.emplace_back(i, s);
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.second->updated > b.second->updated; });
  return found;
}

std::size_t Workspace::archived_thread_count() const {
  std::size_t n = 0;
  for (const Project& p : projects_)
    for (const Session* s : p.threads)
      if (s->archived && !s->delegation) ++n;
  return n;
}

void Workspace::detach_thread(Session* session) {
  auto index = project_of(session);
  if (!index) return;
  auto& threads = projects_[*index].threads;
  threads.erase(std::find(threads.begin(), threads.end(), session));
  if (auto it = books_.find(session); it != books_.end()) {
    disconnect(it->second.changed);
    disconnect(it->second.tool_calls);
    by_key_.erase(it->second.key);
    books_.erase(it);
  }
  last_status_.erase(session);
  if (settle_confirm && settle_confirm->first == session) settle_confirm.reset();
  if (archive_confirm && archive_confirm->first == session) archive_confirm.reset();
  if (active_ == session) active_ = nullptr;
}

Session* Workspace::new_thread_on_branch(Session* source) {
  std::vector<ProjectThreads> listing;
  for (const Project& p : projects_) {
    ProjectThreads pt;
    pt.remote = p.environment.has_value();
    for (Session* s : p.threads) pt.threads.push_back(thread_key(s));
    listing.push_back(std::move(pt));
  }
  auto plan = plan_new_thread_on_branch(listing, thread_key(source), source->worktree, thread_branch(source));
  if (!plan || plan->remote) return nullptr;
  Session* s = new_thread(plan->project);
  if (s && plan->worktree) s->set_worktree(plan->worktree);
  return s;
}

void Workspace::discard_thread(Session* session) {
  if (!project_of(session)) return;
  detach_thread(session);
  keep_wait_records(*session);
  stop_agent_rule(*session);
  session->deleteLater();
}

void Workspace::delete_thread(Session* session) { delete_thread(session, std::optional<bool>()); }

void Workspace::delete_thread(Session* session, bool remove_worktree) {
  delete_thread(session, std::optional<bool>(remove_worktree));
}

void Workspace::remove_project_with_threads(std::size_t project, bool remove_worktrees) {
  if (project >= projects_.size()) return;
  const std::string path = projects_[project].path;
  const auto environment = projects_[project].environment;
  const std::vector<Session*> threads = projects_[project].threads;
  for (Session* s : threads) delete_thread(s, std::optional<bool>(remove_worktrees));
  auto it = std::find_if(projects_.begin(), projects_.end(),
                         [&](const Project& p) { return p.path == path && p.environment == environment; });
  if (it == projects_.end()) return;
  projects_.erase(it);
  focus_index_ = 0;
  if (active_)
    if (auto index = project_of(active_)) focus_index_ = *index;
  emit changed();
}

void Workspace::delete_thread(Session* session, std::optional<bool> remove_worktree) {
  if (!project_of(session)) return;
  const std::string id = session->id;
  const bool mirror = session->is_mirror();
  const bool was_active = active_ == session;
  std::optional<Worktree> worktree;
  if (session->worktree && folder_exists(session->worktree->root)) {
    const std::string root = session->worktree->root.string();
    const auto all = threads();
    // Compared as paths: a thread that names the same folder with a trailing "/" still uses it.
    const bool shared =
        std::any_of(all.begin(), all.end(), [&](Session* other) { return shares_worktree(*other, *session, root); });
    if (!shared) worktree = session->worktree;
  }
  if (mirror) session->relay_to_host({{"action", "delete"}});
  discard_thread(session);

  if (!mirror) {
    // The writer's lane: a save of this thread still in flight can never bring it back.
    std::function<void()> then;
    if (services_.thread_file_removed) then = [hook = services_.thread_file_removed, id] { hook(id); };
    writer_->remove(id, std::move(then));
    if (worktree) {
      if (remove_worktree) {
        // Answered yes already, as the confirmed question below would have been.
        if (*remove_worktree) services_.jobs->run([wt = *worktree] { (void)git::force_remove_worktree(wt); });
      } else if (services_.cleanup_deleted_worktrees && services_.cleanup_deleted_worktrees()) {
        services_.jobs->run([wt = *worktree] { git::remove_worktree(wt); });
      } else {
        const std::string text = "This thread is the only one linked to this worktree:\n" +
                                 worktree->root.filename().string() + "\n\nDelete the worktree too?";
        QPointer<Workspace> self(this);
        ask({text, true, [self, wt = *worktree] {
          if (!self) return;
          self->services_.jobs->run(
              self, [wt] { return git::force_remove_worktree(wt); },
              [self, name = wt.root.filename().string()](std::optional<std::string> failure) {
                if (self && failure)
                  self->toast({"error", "Failed to delete worktree", "Could not remove " + name + ". " + *failure});
              });
        }, {}});
      }
    }
  }

  if (was_active) {
    // The newest remaining thread takes its place.
    Session* next = nullptr;
    std::size_t next_project = 0;
    for (std::size_t i = 0; i < projects_.size(); ++i)
      for (Session* s : projects_[i].threads)
        if (!next || s->updated > next->updated) {
          next = s;
          next_project = i;
        }
    if (next) focus_thread(next_project, next);
  }
  emit changed();
}

}  // namespace qc
