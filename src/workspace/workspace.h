#pragma once
// The workspace: the entity behind the main window. It holds the projects with their threads
// (one Session each) and which thread is active, and owns the objects that do its jobs: the git
// quick actions, the editors, the environments, the undo, the thread actions, the housekeeping
// tick and the saving, each reached through its accessor and declared in its own header.
// Everything runs on the UI thread; blocking work goes through the jobs and comes back here.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "git/git_jobs.h"
#include "git/project_facts.h"
#include "git/ref_switch.h"
#include "records/project_source.h"
#include "session/session.h"
#include "settings/settings_follow.h"
#include "store/app_state.h"
#include "workspace/project_entries.h"
#include "workspace/saved_workspace.h"
#include "workspace/thread_menus.h"
#include "workspace/thread_order.h"
#include "workspace/turn_notices.h"
#include "workspace/workspace_services.h"

namespace qc {

class WorkspaceGitActions;     // workspace/workspace_git_actions.h
class WorkspaceEditors;        // workspace/workspace_editors.h
class WorkspaceEnvironments;   // workspace/workspace_environments.h
class WorkspaceUndo;           // workspace/workspace_undo.h
class WorkspaceThreadActions;  // workspace/workspace_thread_actions.h
class WorkspaceHousekeeping;   // workspace/workspace_housekeeping.h
class WorkspaceSaving;         // workspace/workspace_saving.h
struct ThreadHooks;            // workspace/module_hooks.h

// The composer of an empty thread that continues as another thread: the new thread's view takes it.
struct CarriedDraft {
  std::string text;
  std::vector<std::filesystem::path> attachments;
};

struct Project {
  std::string path;
  std::vector<Session*> threads;  // owned by the workspace, in the project's own order
  std::string name;
  std::optional<git::GitFacts> git;
  std::optional<git::GitIdentity> identity;
  std::optional<std::string> environment;  // the linked machine it lives on; none here
  std::uint64_t added = 0;                 // milliseconds since the Unix epoch
};

class Workspace : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool ready READ is_ready NOTIFY readyChanged)

 public:
  using Clock = WorkspaceServices::Clock;

  Workspace(std::optional<std::string> project_path, WorkspaceServices services, QObject* parent = nullptr);
  ~Workspace() override;

  // Reads state.json and the thread files through the jobs (parsed in parallel off the UI
  // thread) and restores them here when they arrive; `ready` follows.
  void start();
  // The restore itself, on the UI thread: projects, sessions, links, the first thread.
  void restore(SavedWorkspace saved);
  bool is_ready() const { return ready_; }

  const std::optional<std::string>& project_path() const { return project_path_; }
  const WorkspaceServices& services() const { return services_; }
  // The services a new thread of this workspace gets: the given ones with the modules' launch
  // contributions.
  SessionServices session_services() const;
  // Where the workspace's questions go from now on (the window's dialog); none answers no.
  void set_confirm(std::function<void(ConfirmRequest)> confirm) { services_.confirm = std::move(confirm); }
  // Asks through `services().confirm`; without one the answer is no (`declined` runs).
  void ask(ConfirmRequest request) const;

  // ---- the objects that do the workspace's jobs; each lives as long as the workspace ----
  WorkspaceGitActions& git_actions() { return *git_actions_; }
  WorkspaceEditors& editors() { return *editors_; }
  WorkspaceEnvironments& environments() { return *environments_; }
  const WorkspaceEnvironments& environments() const { return *environments_; }
  WorkspaceUndo& undo() { return *undo_; }
  WorkspaceThreadActions& thread_actions() { return *thread_actions_; }
  WorkspaceHousekeeping& housekeeping() { return *housekeeping_; }
  WorkspaceSaving& saving() { return *saving_; }

  // ---- state ----
  const std::vector<Project>& projects() const { return projects_; }
  Session* active() const { return active_; }
  std::size_t focus_index() const { return focus_index_; }
  std::vector<Session*> threads() const;  // every thread, project order then thread order
  Session* find_thread(std::string_view id) const;
  std::optional<std::size_t> project_of(const Session* session) const;

  // The persisted part, as state.json takes it.
  AppState app_state() const;
  // The window's own part of state.json (its panel sizes, the sidebar's scope, folded projects and
  // shelves), written into every saved state by the window that keeps it. Until a window takes it
  // over, what was read at start-up is kept as read (a scope only while it names a project).
  void set_window_state_writer(std::function<void(AppState&)> write) { window_state_writer_ = std::move(write); }
  // The state read at start-up (empty before the restore).
  const AppState& restored_state() const { return restored_state_; }

  // ---- projects ----
  // The project of a folder on this machine, made (and its git facts loaded in the background)
  // when there is none yet.
  std::size_t ensure_project(std::string path, std::optional<std::string> name = std::nullopt);
  // While held, the git facts of the projects made meanwhile are asked for only at the release:
  // at start git's programs would compete with making the window for a machine's few cores.
  void hold_project_git();
  void release_project_git();
  std::optional<std::size_t> find_project(const std::string& path) const;
  // The project's display name (the sidebar's rename); a blank title or an unknown index is ignored.
  void rename_project(std::size_t project, const std::string& title);
  // ---- projects of linked machines (their link side keeps them in line with the host) ----
  // The project of that folder on the linked machine, appended when there is none (named after
  // the folder when no name is given); nothing runs on its path here.
  std::size_t ensure_remote_project(const std::string& environment, const std::string& path,
                                    std::optional<std::string> name = std::nullopt);
  // The host's git facts of a linked machine's project; a local project or an unknown index is left.
  void set_remote_project_git(std::size_t project, std::optional<git::GitFacts> facts);
  // Every project of the linked machine goes, with its threads (no file is touched).
  void remove_environment_projects(const std::string& environment);
  // Makes a project from a folder, a new repository or a clone, then starts a thread in it. A
  // folder or new repository is made at once; a clone runs on a thread of its own.
  void add_project(std::optional<std::string> environment, ProjectSource source);
  // Switches the folder to a ref (or a new branch) in the background, then applies the result.
  void switch_ref(std::filesystem::path folder, std::string ref, bool create);
  // Project positions in display order (the `project_order` setting).
  std::vector<std::size_t> sorted_project_indices() const;
  // Every project as the environment strip reads it, in display order.
  WorkspaceProjects project_entries() const;

  // ---- threads ----
  // Adds a session to a project (the workspace owns it from now on): a delegated task's child.
  Session* add_thread(std::size_t project, std::unique_ptr<Session> session);
  // A new thread in the project, made active; none for an index that is no project.
  Session* new_thread(std::size_t project, std::optional<WorktreePlan> plan = std::nullopt);
  // A new thread in the data folder's scratch project ("No project"), made active; none when
  // there is no scratch folder.
  Session* new_thread_without_project();
  // A new thread in the project that takes the place of the active thread when that is an
  // empty draft.
  Session* new_thread_from_draft(std::size_t project);
  // A new thread in the source's project, opened, told to implement the plan; none (and a
  // warning) when the project takes no new thread here.
  Session* implement_plan_in_new_thread(const Session* source, const std::string& plan);
  void focus_thread(std::size_t project, Session* session);
  // The still empty active thread continues in the project: a new thread there with its model
  // choice takes its place, and the draft waits for the new thread's view (`take_carried_draft`).
  // Nothing happens once a message was sent in it or when the index is no project here.
  Session* continue_draft_in(std::size_t project, CarriedDraft draft);
  // A new thread in the project with the agent, model and modes of `choice`, made active; the
  // draft waits for its view. The active thread gives way when nothing was sent in it yet. None
  // for an index that is no project here.
  Session* start_with_draft(std::size_t project, ThreadSetup choice, CarriedDraft draft);
  // The draft carried to a thread, taken once.
  std::optional<CarriedDraft> take_carried_draft(const std::string& thread_id);
  // Removes the thread and its file; a save still in flight does not bring it back. A worktree
  // that only this thread used goes too: asked first unless the setting says not to, or as
  // `remove_worktree` says when the question was answered already.
  void delete_thread(Session* session, std::optional<bool> remove_worktree = std::nullopt);
  // Deletes every thread of the project, then the project entry; the worktrees only its threads
  // used go when `remove_worktrees`. Callers ask the user everything first, so no thread is
  // ever left without its project. A project scope naming it is cleared.
  void remove_project_with_threads(std::size_t project, bool remove_worktrees);
  // Forgets the thread here: its agent stops and it leaves its project (no file is touched).
  void discard_thread(Session* session);
  // Archived threads that are no delegated children, newest first.
  std::vector<std::pair<std::size_t, Session*>> archived_threads() const;
  // How many there are, without their order.
  std::size_t archived_thread_count() const;

  // The workspace's key of a thread (its session's address), 0 for none.
  std::uint64_t thread_key(const Session* session) const;
  Session* thread_by_key(std::uint64_t key) const;
  std::vector<Session*> threads_by_keys(const std::vector<std::uint64_t>& keys) const;
  std::optional<std::string> thread_path(const Session* session) const;
  std::optional<std::string> thread_branch(const Session* session) const;
  // The threads as the list shows them, where the focus goes when the active thread leaves it
  // (the sidebar's); without it, pinned threads then the inbox, newest first.
  void set_listed_threads(std::function<SidebarSections()> listed) { listed_threads_ = std::move(listed); }

  // ---- settings ----
  // The settings changed (the app calls this with the keys of each change its settings service
  // announces): relayed to the views, which re-read only what follows from their own keys.
  void settings_changed(const QStringList& keys);
  // Runs `fn` with the changed ones of `keys` after each relayed change that touched one of
  // them, until `receiver` goes.
  QMetaObject::Connection follow_settings(const QObject* receiver, QStringList keys, settings::FollowFn fn);

  // The thread's status code (0 and 1 running, 2 completed, 3 failed, 4 and 5 stopped), by the
  // services' rule when they give one.
  int thread_status_code(const Session& session) const;

  // The quit hook: saves synchronously, stops every agent, then runs the modules' quit hooks.
  void quit();
  // Once quit() has begun: nothing will be shown again.
  bool quitting() const { return quitting_; }

 signals:
  void changed();
  void readyChanged();
  // A workspace redraw: the views read the workspace again.
  void redraw();
  // The settings changed: the settings.json names of the keys that did (follow_settings).
  void settingsChanged(const QStringList& keys);
  // A thread's agent called one of the app's tools in its own protocol (jcode); the tool router
  // answers it.
  void appToolCalled(Session* thread, const qc::AppToolCall& call);

 private:
  // The objects of its jobs change the projects, the threads' books and the discarded drafts
  // through the private part below; views never do.
  friend class WorkspaceGitActions;
  friend class WorkspaceUndo;
  friend class WorkspaceThreadActions;
  friend class WorkspaceHousekeeping;
  friend class WorkspaceSaving;

  // A new session for the project: a local one, or a linked machine's draft (none while that
  // machine is not linked).
  std::unique_ptr<Session> make_thread(std::size_t project, ThreadSetup setup);
  // `add_thread` without announcing the change.
  // `hooks`: the modules' thread hooks when the caller holds them already.
  Session* adopt_thread(std::size_t project, std::unique_ptr<Session> session,
                        const std::vector<const ThreadHooks*>* hooks = nullptr);
  // A discarded draft back in its project under its old key (its undo).
  void put_back_draft(std::size_t project, Session* draft, std::uint64_t key);
  struct Book {
    QMetaObject::Connection changed;
    QMetaObject::Connection tool_calls;
    QMetaObject::Connection refused;
    std::uint64_t key = 0;
  };

  // Before the active thread leaves the listed threads: the next one listed opens, else a draft.
  void hand_focus_on(Session* session);
  void listen_to(Session* session, std::uint64_t key = 0, const std::vector<const ThreadHooks*>* hooks = nullptr);
  // `saving().mark_dirty`: the thread is saved at the next tick.
  void mark_dirty(const Session* session);
  // Takes the thread out of its project and the workspace's books; the session lives on.
  void detach_thread(Session* session);
  void on_session_changed(Session* session);
  void notify_turn(Session& session);
  // The modules' thread hooks, in the order the modules were listed.
  std::vector<const ThreadHooks*> thread_hooks() const;

  Clock::time_point now() const { return services_.now(); }
  // A delegate_task call of a restored thread whose result names its child thread.
  struct DelegationNote {
    Session* parent;
    std::size_t item;
    std::string child;
  };
  void relink_delegations(std::vector<DelegationNote> notes);
  void continue_interrupted(Session& session);
  void open_first_thread(const std::optional<std::string>& active_id);
  void apply_project_git(git::ProjectGitInfo info);
  void finish_clone(const std::string& label, Result<std::filesystem::path> result);
  void finish_switch_ref(const git::RefSwitchResult& result);
  void toast(WorkspaceToast toast) const;

  std::optional<std::string> project_path_;
  WorkspaceServices services_;
  std::vector<Project> projects_;
  std::unordered_map<const Session*, Book> books_;
  std::unordered_map<std::uint64_t, Session*> by_key_;
  std::map<std::uint64_t, Session*> discarded_;  // drafts an undo can bring back, by key
  std::unordered_map<std::string, CarriedDraft> carried_drafts_;  // by thread id
  std::map<const Session*, NoticeFlags> last_status_;
  Session* active_ = nullptr;
  std::size_t focus_index_ = 0;
  AppState restored_state_;
  std::function<void(AppState&)> window_state_writer_;
  std::function<SidebarSections()> listed_threads_;
  bool ready_ = false;
  bool quitting_ = false;
  bool git_held_ = false;
  std::vector<std::filesystem::path> git_waiting_;  // projects made while their git facts were held
  // Made last and gone first: each holds the workspace.
  std::unique_ptr<WorkspaceSaving> saving_;
  std::unique_ptr<WorkspaceGitActions> git_actions_;
  std::unique_ptr<WorkspaceEditors> editors_;
  std::unique_ptr<WorkspaceEnvironments> environments_;
  std::unique_ptr<WorkspaceUndo> undo_;
  std::unique_ptr<WorkspaceThreadActions> thread_actions_;
  std::unique_ptr<WorkspaceHousekeeping> housekeeping_;
};

// The projects as state.json keeps them: this machine's only, in list order, the scratch
// folder's left out.
std::vector<SavedProject> saved_projects(const std::vector<Project>& projects,
                                         const std::optional<std::filesystem::path>& scratch);

// Runs once when the application quits: the synchronous save, every agent stops, the modules'
// quit hooks last.
void workspace_quit_handler(Workspace& workspace);

}  // namespace qc
