#include "timeline/timeline_helpers.h"
#include "workspace/workspace.h"
#include "workspace/workspace_paths.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "git/git_jobs.h"
#include "jobs/free_memory.h"
#include "jobs/jobs.h"
#include "modules/module_host.h"
#include "session/thread_rules.h"
#include "workspace/delegation_links.h"
#include "workspace/module_hooks.h"
#include "workspace/workspace_editors.h"
#include "workspace/workspace_environments.h"
#include "workspace/workspace_git_actions.h"
#include "workspace/workspace_housekeeping.h"
#include "workspace/workspace_saving.h"
#include "workspace/workspace_thread_actions.h"
#include "workspace/workspace_undo.h"

namespace qc {

namespace {

std::string display_name(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  auto last = p.filename().string();
  return last.empty() ? path.string() : last;
}

// The services with each module's part filled in.
WorkspaceServices wired(WorkspaceServices services) {
  if (services.modules)
    for (const WorkspaceWiring* wiring : services.modules->all<WorkspaceWiring>())
      if (wiring->wire) wiring->wire(services);
  return services;
}

}  // namespace

Workspace::Workspace(std::optional<std::string> project_path, WorkspaceServices services, QObject* parent)
    : QObject(parent), project_path_(std::move(project_path)), services_(wired(std::move(services))) {
  setObjectName(QStringLiteral("workspace-entity"));
  saving_ = std::make_unique<WorkspaceSaving>(*this);
  git_actions_ = std::make_unique<WorkspaceGitActions>(*this);
  editors_ = std::make_unique<WorkspaceEditors>(*this);
  environments_ = std::make_unique<WorkspaceEnvironments>(*this);
  undo_ = std::make_unique<WorkspaceUndo>(*this);
  thread_actions_ = std::make_unique<WorkspaceThreadActions>(*this);
  housekeeping_ = std::make_unique<WorkspaceHousekeeping>(*this);
  if (services_.modules)
    for (const WorkspaceBinding* binding : services_.modules->all<WorkspaceBinding>())
      if (binding->bound) binding->bound(*this);
}

Workspace::~Workspace() {
  if (services_.modules)
    for (const WorkspaceBinding* binding : services_.modules->all<WorkspaceBinding>())
      if (binding->unbound) binding->unbound(*this);
  housekeeping_->stop();
  for (auto& [session, book] : books_) {
    disconnect(book.changed);
    disconnect(book.tool_calls);
    disconnect(book.refused);
  }
  // Writes in flight finish before their files' owner goes.
  saving_->writer().wait_idle();
  // The timelines are only memory now (saved, no view left): freed one item at a time they took
  // most of a quit with many threads, so they go on a thread of their own.
  std::vector<Items> timelines;
  for (Session* s : findChildren<Session*>(Qt::FindDirectChildrenOnly))
    if (!s->items.empty()) timelines.push_back(std::move(s->items));
  if (!timelines.empty()) jobs::free_in_background(std::move(timelines));
}

void Workspace::start() {
  jobs::Jobs* jobs = services_.jobs;
  jobs->run(
      this,
      [jobs] {
        // Bulk reading yields to the window being built; the kept heads and a few files read
        // whole are a small part of the start, which the window's first frame waits for.
        SavedWorkspace saved = read_saved_workspace(
            [jobs](std::size_t count, const std::function<void(std::size_t)>& body) { jobs->background_for(count, body); },
            [jobs](std::size_t count, const std::function<void(std::size_t)>& body) { jobs->parallel_for(count, body); });
        jobs::give_back_free_memory();  // what reading every file took and left free in the readers' arenas
        return saved;
      },
      [this](SavedWorkspace saved) { restore(std::move(saved)); });
}

SessionServices Workspace::session_services() const {
  SessionServices s;
  if (services_.session_services) {
    s = services_.session_services();
  } else {
    s = SessionServices::defaults();
    s.jobs = services_.jobs;
  }
  if (services_.modules)
    for (const agents::LaunchContribution* contribution : services_.modules->all<agents::LaunchContribution>())
      s.launch_contributions.push_back(*contribution);
  return s;
}

void Workspace::restore(SavedWorkspace saved) {
  if (quitting_ || ready_) return;
  AppState& state = saved.state;
  restored_state_ = state;
  saving_->writer().keep_heads(std::move(saved.heads), saved.heads_changed);
  for (const auto& project : state.projects) {
    const std::size_t index = ensure_project(
        project.path.string(), project.name.empty() ? std::nullopt : std::optional<std::string>(project.name));
    projects_[index].added = project.added;
  }

  const bool continue_after_restart = services_.continue_after_restart && services_.continue_after_restart();
  std::optional<std::pair<std::size_t, Session*>> reopen;
  const auto session_base = std::make_shared<const SessionServices>(session_services());
  std::vector<DelegationNote> delegations;
  // What is the same for every thread is found once: thousands of threads restore here, on the
  // UI thread, before the first frame with their rows.
  const std::vector<const ThreadHooks*> hooks = thread_hooks();
  std::unordered_map<std::string, std::size_t> project_at;
  {
    std::vector<std::string> ids;
    ids.reserve(saved.threads.size());
    for (const auto& thread : saved.threads) ids.push_back(thread.record.id);
    saving_->writer().seed(ids);
  }
  books_.reserve(books_.size() + saved.threads.size());
  by_key_.reserve(by_key_.size() + saved.threads.size());
  saving_->books_.reserve(saving_->books_.size() + saved.threads.size());
  for (auto& thread : saved.threads) {
    std::string path = thread.record.project.string();
    auto known = project_at.find(path);
    if (known == project_at.end()) known = project_at.emplace(path, ensure_project(path)).first;
    const std::size_t index = known->second;
    const bool was_working = thread.record.working;
    auto session = Session::restore(std::move(thread.record), std::move(thread.items), session_base);
    if (thread.on_disk) session->leave_items_on_disk(std::move(*thread.on_disk));
    // One change for the whole restore, at its end: every view would redo its rows per thread.
    Session* s = adopt_thread(index, std::move(session), &hooks);
    for (auto& [item, child] : thread.delegations) delegations.push_back({s, item, std::move(child)});
    // A restored thread is on disk as it was read, unless the restore itself changed it.
    if (!was_working) saving_->count_as_saved(s);
    if (state.active && *state.active == s->id) reopen = std::make_pair(index, s);
    if (was_working && !s->settled && continue_after_restart) continue_interrupted(*s);
  }
  saved.threads.clear();
  saved.threads.shrink_to_fit();

  relink_delegations(std::move(delegations));

  saving_->count_state_as_saved();

  if (project_path_) {
    new_thread(ensure_project(*project_path_));
  } else if (reopen) {
    focus_thread(reopen->first, reopen->second);
  } else {
    open_first_thread(std::nullopt);
  }

  housekeeping_->start();
  ready_ = true;
  // The change first: the views that rebuild at once when the threads are in then take it
  // with them, rather than redoing every row for it a moment later.
  emit changed();
  emit readyChanged();
}

void Workspace::open_first_thread(const std::optional<std::string>&) {
  std::optional<std::size_t> index;
  for (std::size_t i = 0; i < projects_.size(); ++i) {
    if (!projects_[i].environment) {
      index = i;
      break;
    }
  }
  if (!index) {
    std::filesystem::path dir = services_.current_dir ? services_.current_dir() : std::filesystem::path(".");
    std::error_code error;
    auto real = std::filesystem::canonical(dir, error);
    index = ensure_project((error ? dir : real).string());
  }
  new_thread(*index);
}

void Workspace::continue_interrupted(Session& session) {
  // A folder removed meanwhile (a cleaned worktree) must not become an agent's working folder.
  std::error_code error;
  const std::filesystem::path folder = session.cwd.empty() ? session.project : session.cwd;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    session.push_notice("The thread's folder " + folder.string() + " is gone, so it was not continued.", true);
    session.notify();
    return;
  }
  session.send_message(
      "The app restarted while you were working, which interrupted your last turn. Continue where you left off.", {});
}

std::vector<SavedProject> saved_projects(const std::vector<Project>& projects,
                                         const std::optional<std::filesystem::path>& scratch) {
  std::vector<SavedProject> saved;
  for (const auto& project : projects) {
    if (project.environment) continue;
    if (scratch && same_path(project.path, scratch->string())) continue;
    saved.push_back({project.path, project.name, project.added});
  }
  return saved;
}

AppState Workspace::app_state() const {
  AppState state;
  state.projects = saved_projects(projects_, services_.scratch_dir ? services_.scratch_dir() : std::nullopt);
  if (active_) state.active = active_->id;
  if (window_state_writer_) {
    window_state_writer_(state);
  } else {
    state.sidebar_width = restored_state_.sidebar_width;
    state.terminal_height = restored_state_.terminal_height;
    if (restored_state_.project_scope)
      if (const auto index = find_project(restored_state_.project_scope->string()))
        state.project_scope = projects_[*index].path;
    std::set<std::string> folded;  // written sorted, once each, as the sidebar writes them
    for (const auto& path : restored_state_.collapsed_projects) folded.insert(path.string());
    for (const auto& path : folded) state.collapsed_projects.emplace_back(path);
    state.working_expanded = restored_state_.working_expanded;
    state.snoozed_expanded = restored_state_.snoozed_expanded;
    state.settled_expanded = restored_state_.settled_expanded;
  }
  return state;
}

std::optional<std::size_t> Workspace::find_project(const std::string& path) const {
  for (std::size_t i = 0; i < projects_.size(); ++i)
    if (!projects_[i].environment && same_path(projects_[i].path, path)) return i;
  return std::nullopt;
}

std::size_t Workspace::ensure_project(std::string path, std::optional<std::string> name) {
  if (auto index = find_project(path)) return *index;
  Project project;
  project.name = name ? *name : display_name(path);
  project.path = std::move(path);
  project.added = services_.wall_ms ? services_.wall_ms() : 0;
  projects_.push_back(std::move(project));
  // The project shows at once; its git facts follow from the repository's lane.
  if (git_held_)
    git_waiting_.emplace_back(projects_.back().path);
  else
    git::load_project_git(*services_.jobs, {projects_.back().path}, this,
                          [this](git::ProjectGitInfo info) { apply_project_git(std::move(info)); });
  emit changed();
  return projects_.size() - 1;
}

void Workspace::hold_project_git() { git_held_ = true; }

void Workspace::release_project_git() {
  if (!git_held_) return;
  git_held_ = false;
  std::vector<std::filesystem::path> folders = std::move(git_waiting_);
  git_waiting_.clear();
  if (folders.empty() || quitting_) return;
  git::load_project_git(*services_.jobs, folders, this,
                        [this](git::ProjectGitInfo info) { apply_project_git(std::move(info)); });
}

void Workspace::apply_project_git(git::ProjectGitInfo info) {
  // Facts that change nothing (a folder outside git, as most start-ups learn) announce nothing:
  // every announcement rebuilds the whole sidebar.
  bool moved = false;
  for (auto& project : projects_) {
    if (project.environment || !same_path(project.path, info.folder.string())) continue;
    if (project.git != info.facts || project.identity != info.identity) moved = true;
    project.git = info.facts;
    project.identity = info.identity;
    if (info.facts) git_actions_->git_facts_[project.path] = *info.facts;
  }
  if (moved) emit changed();
}

std::vector<Session*> Workspace::threads() const {
  std::vector<Session*> all;
  for (const auto& project : projects_) all.insert(all.end(), project.threads.begin(), project.threads.end());
  return all;
}

Session* Workspace::find_thread(std::string_view id) const {
  for (const auto& project : projects_)
    for (Session* s : project.threads)
      if (s->id == id) return s;
  return nullptr;
}

std::optional<std::size_t> Workspace::project_of(const Session* session) const {
  for (std::size_t i = 0; i < projects_.size(); ++i) {
    const auto& threads = projects_[i].threads;
    if (std::find(threads.begin(), threads.end(), session) != threads.end()) return i;
  }
  return std::nullopt;
}

Session* Workspace::add_thread(std::size_t project, std::unique_ptr<Session> session) {
  Session* s = adopt_thread(project, std::move(session));
  emit changed();
  return s;
}

Session* Workspace::adopt_thread(std::size_t project, std::unique_ptr<Session> session,
                                 const std::vector<const ThreadHooks*>* hooks) {
  Session* s = session.release();
  s->setParent(this);
  projects_.at(project).threads.push_back(s);
  listen_to(s, 0, hooks);
  return s;
}

void Workspace::put_back_draft(std::size_t project, Session* draft, std::uint64_t key) {
  projects_.at(project).threads.push_back(draft);
  listen_to(draft, key);
}

void Workspace::focus_thread(std::size_t project, Session* session) {
  Session* before = active_;
  focus_index_ = project;
  if (session) {
    // A huge thread must not hold the window: its view shows it loading meanwhile.
    session->load_items_in_background();
    read_rule(*session);
  }
  active_ = session;
  // An untouched draft that loses the focus goes: nothing of it would be kept.
  if (before && before != session && !before->is_mirror() && !before->has_first_message() &&
      services_.draft_untouched && services_.draft_untouched(*before) && project_of(before))
    discard_thread(before);
  git_actions_->refresh_branch_status_soon();
  emit changed();
}

void Workspace::mark_dirty(const Session* session) { saving_->mark_dirty(session); }

void Workspace::quit() {
  if (quitting_) return;
  quitting_ = true;
  housekeeping_->stop();
  // The files first, at once; then every agent's handle, project by project; the modules' steps
  // last (device support stops there).
  saving_->save_all_now();
  for (Session* s : threads())
    if (s->agent_running()) s->shutdown();
  if (services_.modules)
    for (const QuitHook* hook : services_.modules->all<QuitHook>())
      if (hook->run) hook->run();
}

void workspace_quit_handler(Workspace& workspace) { workspace.quit(); }

void Workspace::toast(WorkspaceToast t) const {
  if (services_.toast) services_.toast(std::move(t));
}

}  // namespace qc
