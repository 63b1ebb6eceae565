// Thread operations: new threads, the archive's listing, discarding and deleting.
#include <QPointer>

#include <algorithm>

#include "git/worktrees.h"
#include "jobs/jobs.h"
#include "session/thread_commands.h"
#include "session/thread_rules.h"
#include "workspace/archived_threads.h"
#include "store/thread_files.h"
#include "workspace/branch_thread_plan.h"
#include "workspace/thread_filters.h"
#include "workspace/thread_upkeep.h"
#include "workspace/module_hooks.h"
#include "session/mirror_applier.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_paths.h"
#include "workspace/workspace_saving.h"
#include "workspace/workspace_thread_actions.h"

namespace qc {

namespace {

bool folder_exists(const std::filesystem::path& p) {
  std::error_code error;
  return std::filesystem::exists(p, error);
}

}  // namespace

std::unique_ptr<Session> Workspace::make_thread(std::size_t project, ThreadSetup setup) {
  const Project& p = projects_[project];
  setup.project = p.path;
  if (!p.environment) return Session::create_local(std::move(setup), session_services());
  // A linked machine's thread runs there; its worktree is the host's to make.
  auto link = environments_->draft_link(*p.environment);
  if (!link) return nullptr;
  setup.worktree_plan.reset();
  return create_remote(std::move(setup), std::move(*link), session_services());
}

Session* Workspace::new_thread(std::size_t project, std::optional<WorktreePlan> plan) {
  if (project >= projects_.size()) return nullptr;
  ThreadSetup setup = services_.draft_setup ? services_.draft_setup(projects_[project].path, active_) : ThreadSetup{};
  setup.worktree_plan = std::move(plan);
  auto made = make_thread(project, std::move(setup));
  if (!made) return nullptr;
  Session* s = add_thread(project, std::move(made));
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
  s->commands().send("Implement this plan:\n\n" + plan, {});
  return s;
}

void Workspace::settings_changed(const QStringList& keys) { emit settingsChanged(keys); }

QMetaObject::Connection Workspace::follow_settings(const QObject* receiver, QStringList keys, settings::FollowFn fn) {
  return settings::follow(this, &Workspace::settingsChanged, receiver, std::move(keys), std::move(fn));
}

std::vector<std::pair<std::size_t, Session*>> Workspace::archived_threads() const {
  std::vector<std::pair<std::size_t, Session*>> found;
  for (std::size_t i = 0; i < projects_.size(); ++i)
    for (Session* s : projects_[i].threads)
      if (s->archived && !s->delegation) found.emplace_back(i, s);
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return archived_at(*a.second) > archived_at(*b.second); });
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
    disconnect(it->second.refused);
    by_key_.erase(it->second.key);
    books_.erase(it);
  }
  saving_->forget(session);
  last_status_.erase(session);
  thread_actions_->forget(session);
  if (active_ == session) active_ = nullptr;
}

void Workspace::discard_thread(Session* session) {
  if (!project_of(session)) return;
  detach_thread(session);
  for (const ThreadHooks* hooks : thread_hooks())
    if (hooks->removed) hooks->removed(*this, *session);
  stop_agent_rule(*session);
  session->deleteLater();
}

void Workspace::remove_project_with_threads(std::size_t project, bool remove_worktrees) {
  if (project >= projects_.size()) return;
  const std::string path = projects_[project].path;
  const auto environment = projects_[project].environment;
  const std::vector<Session*> threads = projects_[project].threads;
  for (Session* s : threads) delete_thread(s, remove_worktrees);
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
  // A linked machine deletes its own thread; one that cannot be asked keeps it here too.
  if (!session->commands().announce_delete()) return;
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
  discard_thread(session);

  if (!mirror) {
    // The writer's lane: a save of this thread still in flight can never bring it back.
    std::function<void()> then;
    std::vector<std::function<void(const std::string&)>> removed;
    for (const ThreadHooks* hooks : thread_hooks())
      if (hooks->file_removed) removed.push_back(hooks->file_removed);
    if (!removed.empty())
      then = [removed = std::move(removed), id] {
        for (const auto& hook : removed) hook(id);
      };
    saving_->writer().remove(id, std::move(then));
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
