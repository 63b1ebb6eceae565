#pragma once
// The workspace: the entity behind the main window. It holds the projects with their threads
// (one Session each), which thread is active, the persisted window state, the clocks of the
// housekeeping tick and the one writer of the thread files and state.json. Everything runs on
// the UI thread; blocking work goes through the jobs and comes back here.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "git/git_jobs.h"
#include "git/project_facts.h"
#include "git/ref_switch.h"
#include "records/project_source.h"
#include "git/repo_status.h"
#include "session/session.h"
#include "settings/settings_environments.h"
#include "settings/settings_follow.h"
#include "store/app_state.h"
#include "workspace/editors.h"
#include "workspace/linked_environments.h"
#include "workspace/project_entries.h"
#include "workspace/saved_workspace.h"
#include "workspace/thread_menus.h"
#include "workspace/thread_order.h"
#include "workspace/tool_router.h"
#include "workspace/turn_notices.h"
#include "workspace/undo_log.h"
#include "workspace/workspace_services.h"
#include "workspace/workspace_writer.h"

namespace qc {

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

enum class ActivityLevel : std::uint8_t { Full, Reduced };

class Workspace : public QObject, public settings::SettingsEnvironments {
  Q_OBJECT
  Q_PROPERTY(QString projectPathText READ project_path_text CONSTANT)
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
  // Where the workspace's questions go from now on (the window's dialog); none answers no.
  void set_confirm(std::function<void(ConfirmRequest)> confirm) { services_.confirm = std::move(confirm); }
  // Asks through `services().confirm`; without one the answer is no (`declined` runs).
  void ask(ConfirmRequest request) const;
  QString project_path_text() const;

  // ---- state ----
  const std::vector<Project>& projects() const { return projects_; }
  Session* active() const { return active_; }
  std::size_t focus_index() const { return focus_index_; }
  std::vector<Session*> threads() const;  // every thread, project order then thread order
  Session* find_thread(std::string_view id) const;
  std::optional<std::size_t> project_of(const Session* session) const;
  std::map<std::string, git::GitFacts> git_facts;  // by folder
  std::optional<std::pair<std::string, git::RepoStatus>> repo_status;
  // The running git quick action: its busy text and when it started; none when none runs.
  std::optional<std::pair<std::string, Clock::time_point>> git_busy;

  // ---- git quick actions ----
  // The primary button and the dropdown's entries: Commit opens the commit dialog, Pull runs,
  // the others ask first on the default branch (`GitDialogs`). Nothing without a repository status.
  void confirm_git_action(git::GitAction kind);
  // Runs an action in the active thread's folder (its worktree, else the project's). Actions on
  // one repository run one after the other; `git_busy` clears when the last one ends.
  void run_git_action(git::GitAction kind, std::optional<std::vector<std::string>> files, std::string message,
                      bool create_branch);
  // Where the dialogs go from now on (the window's git-action views).
  void set_git_dialogs(GitDialogs dialogs) { services_.git_dialogs = std::move(dialogs); }
  // Whether the active thread's pull request is open (the quick action's rule).
  bool has_open_pull_request() const;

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
  std::optional<std::size_t> find_project(const std::string& path) const;
  // The project's display name (the sidebar's rename); a blank title or an unknown index is ignored.
  void rename_project(std::size_t project, const std::string& title);
  // Makes a project from a folder, a new repository or a clone, then starts a thread in it. A
  // folder or new repository is made at once; a clone runs on a thread of its own.
  void add_project(std::optional<std::string> environment, ProjectSource source);
  void finish_clone(const std::string& label, Result<std::filesystem::path> result);
  // Switches the folder to a ref (or a new branch) in the background, then applies the result.
  void switch_ref(std::filesystem::path folder, std::string ref, bool create);
  void finish_switch_ref(const git::RefSwitchResult& result);

  // ---- threads ----
  // Adds a session to a project (the workspace owns it from now on).
  Session* add_thread(std::size_t project, std::unique_ptr<Session> session);
  // A new empty thread in the project, made active.
  Session* new_draft(std::size_t project);
  // A new thread in the project that takes the place of the active thread when that is an
  // empty draft.
  Session* new_thread_from_draft(std::size_t project);
  void focus_thread(std::size_t project, Session* session);
  // The still empty active thread continues in the project: a new thread there with its model
  // choice takes its place, and the draft waits for the new thread's view.
  // Nothing happens once a message was sent in it or when the index is no project here.
  Session* continue_draft_in(std::size_t project, CarriedDraft draft);
  // A new thread in the project with the agent, model and modes of `choice`, made active; the
  // draft waits for its view. The active thread gives way when nothing was
  // sent in it yet. None for an index that is no project here.
  Session* start_with_draft(std::size_t project, ThreadSetup choice, CarriedDraft draft);
  // The draft carried to a thread, taken once.
  std::optional<CarriedDraft> take_carried_draft(const std::string& thread_id);
  // The thread changed in a way its own signal does not announce: save it at the next tick.
  void mark_dirty(Session* session);
  // Removes the thread and its file; a save still in flight does not bring it back. A
  // worktree that only this thread used goes too (asked first unless the setting says not to).
  void delete_thread(Session* session);
  // The same with the question about the thread's lone worktree already answered.
  void delete_thread(Session* session, bool remove_worktree);
  // Deletes every thread of the project, then the project entry; the worktrees only its threads
  // used go when `remove_worktrees`. Callers ask the user everything first, so no thread is
  // ever left without its project.
  void remove_project_with_threads(std::size_t project, bool remove_worktrees);
  // Forgets the thread here: its agent stops and it leaves its project (no file is touched).
  void discard_thread(Session* session);

  // ---- thread operations ----
  // A new thread in the project, made active; none for an index that is no project.
  Session* new_thread(std::size_t project, std::optional<WorktreePlan> plan = std::nullopt);
  // A new thread in the data folder's scratch project ("No project"), made active; none when
  // there is no scratch folder.
  Session* new_thread_without_project();
  // A new thread in the source's project, opened, told to implement the plan; none (and a
  // warning) when the project takes no new thread here.
  Session* implement_plan_in_new_thread(const Session* source, const std::string& plan);
  // The settings changed (the app calls this with the keys of each change its settings service
  // announces): relayed to the views, which re-read only what follows from their own keys.
  void settings_changed(const QStringList& keys);
  // Runs `fn` with the changed ones of `keys` after each relayed change that touched one of
  // them, until `receiver` goes.
  QMetaObject::Connection follow_settings(const QObject* receiver, QStringList keys, settings::FollowFn fn);
  // The title the user typed, trimmed; an empty one is refused with a toast.
  void rename_thread(Session* session, const std::string& text);
  void archive_thread(Session* session);
  // With `confirm_settle` on, the first press only arms the confirmation.
  void settle_thread(Session* session);
  void settle_threads(const std::vector<Session*>& sessions);
  void restore_archived_thread(Session* session);
  // Stops a delegated child thread from the subagents panel.
  void stop_subagent(const std::string& child_id);
  // Archived threads that are no delegated children, newest first.
  std::vector<std::pair<std::size_t, Session*>> archived_threads() const;
  // How many there are, without their order.
  std::size_t archived_thread_count() const;

  // ---- the app's own tools, as the agents call them ----
  // Answers the call once through `reply`, now or (a waiting delegate_task) later.
  // Project positions in display order (the `project_order` setting).
  std::vector<std::size_t> sorted_project_indices() const;
  // Every project as the environment strip reads it, in display order.
  WorkspaceProjects project_entries() const;

  // ---- environments (the settings window's scope) ----
  // This machine (its projects, the scratch folder left out, and its settings), then each
  // linked environment with its projects and the settings it offered.
  std::vector<settings::EnvironmentEntry> environment_entries() const override;
  // An empty patch does nothing. None: applied here through the settings service. An id:
  // queued as update_settings to that linked environment and laid over its offered copy; an
  // id no longer listed is dropped. `changed` follows.
  void update_environment_settings(const std::optional<std::string>& environment,
                                   const SettingsPatch& patch) override;
  // The remote link's parts; none until it gives them. They must outlive the workspace or be
  // cleared first.
  void set_linked_environments(LinkedEnvironments* linked) { linked_ = linked; }
  void set_link_server(LinkServer* server) { link_server_ = server; }
  // The clients connected to this machine's link server, as the link reports them.
  const std::vector<LinkClient>& link_clients() const { return link_clients_; }
  void add_link_client(LinkClient client) { link_clients_.push_back(std::move(client)); }
  // Disconnects the client (when the server runs) and forgets it; `changed` follows, also for
  // an id no longer listed.
  void disconnect_client(std::uint64_t client);

  // ---- editors ----
  const std::vector<DetectedEditor>& editors() const { return editors_; }
  std::size_t preferred_editor() const { return preferred_editor_; }
  // The active thread's worktree root, else the active project's folder.
  std::optional<std::filesystem::path> editor_target_folder() const;
  // Opens the target folder in the editor at that position; it becomes the preferred one once it ran.
  void open_in_editor(std::size_t position);
  void remember_editor(std::size_t position);

  // ---- thread actions (the menus, rows and keys act through these) ----
  // The workspace's key of a thread (its session's address), 0 for none.
  std::uint64_t thread_key(const Session* session) const;
  Session* thread_by_key(std::uint64_t key) const;
  std::vector<Session*> threads_by_keys(const std::vector<std::uint64_t>& keys) const;
  std::optional<std::string> thread_path(const Session* session) const;
  std::optional<std::string> thread_branch(const Session* session) const;
  void pin_thread(Session* session);
  void unpin_thread(Session* session);  // asks first when confirm_unpin is on
  void unpin_threads(const std::vector<Session*>& sessions);
  void unsettle_thread(Session* session);
  void snooze_thread(const std::vector<Session*>& sessions, std::uint64_t until_ms);
  void wake_thread(Session* session);
  void mark_threads_unread(const std::vector<Session*>& sessions);
  void discard_draft(Session* session);
  void confirm_delete_threads(const std::vector<Session*>& sessions);
  // False when none of them has a model to make a title with (a toast says so).
  bool regenerate_titles(const std::vector<Session*>& sessions);
  // A new thread in the source's project, on its worktree and branch, opened.
  Session* new_thread_on_branch(Session* source);
  void push_undo(UndoEntry entry);
  // The undo window's end, when due at now(); the timer calls it.
  void expire_undo();
  bool undo_thread_action();
  std::optional<std::string> undo_bar_label() const { return undo_.label(); }
  const UndoLog& undo_log() const { return undo_; }
  // Whether a draft's composer is empty (no text, no attachments). Without it no draft is taken
  // away when it loses the focus.
  void set_draft_untouched(std::function<bool(const Session&)> untouched) { draft_untouched_ = std::move(untouched); }
  // The threads as the list shows them, where the focus goes when the active thread leaves it
  // (the sidebar's); without it, pinned threads then the inbox, newest first.
  void set_listed_threads(std::function<SidebarSections()> listed) { listed_threads_ = std::move(listed); }
  // Whether a view that shows running turns' times is in sight (the window's): the tick redraws
  // for it while a turn runs. Without it the tick always does.
  void set_running_times_shown(std::function<bool()> shown) { running_times_shown_ = std::move(shown); }

  void handle_tool_call(const std::string& thread, const std::string& tool, const json::Value& arguments,
                        RouterReply reply);
  // Makes the child thread of a delegate_task call and starts its first turn.
  Result<Session*> delegate_task(Session& caller, const json::Value& arguments);
  // The caller's child named by "taskId".
  Result<Session*> find_delegated_task(const Session& caller, const json::Value& arguments) const;
  json::Value run_task_status(Session& child);
  json::Value run_task_cancel(Session& child);
  // Holds the reply until the child's turn ends or the wait's time is up.
  void wait_for_delegated_task(Session& caller, Session& child, const json::Value& arguments, RouterReply reply);
  void expire_delegation_wait(std::uint64_t id);
  std::size_t delegation_wait_count() const { return delegation_waits_.size(); }
  int thread_status_code(const Session& session) const;

  // ---- housekeeping ----
  // The window became active: the user is back, and branch status is refreshed at the next tick.
  void window_activated();
  void tick();
  // The saving step of the tick; true when a write was started.
  bool save_changed();
  // Every thread with items and the state, at once, after the writes in flight (quit).
  void save_all_now();
  // The quit hook: saves synchronously, stops every agent, then device support.
  void quit();
  void refresh_branch_status();
  ActivityLevel activity_level();
  WorkspaceWriter& writer() { return *writer_; }
  std::size_t save_failures_in_a_row() const { return failed_saves_; }

  // Clocks of the tick (monotonic).
  Clock::time_point last_active_at;
  Clock::time_point branch_refresh_at;
  bool branch_refresh_pending = false;
  Clock::time_point upkeep_at;
  Clock::time_point health_check_at;
  Clock::time_point minute_redraw_at;
  std::optional<Clock::time_point> pr_refresh_at;
  std::optional<Clock::time_point> worktree_cleanup_at;
  std::optional<std::pair<Session*, Clock::time_point>> settle_confirm;
  std::optional<std::pair<Session*, Clock::time_point>> archive_confirm;

  // The compact JSON of the state last handed to the writer.
  const std::string& last_state_json() const { return state_json_; }
  // Whether the thread changed since its last save (or was never saved).
  bool is_dirty(const Session* session) const;

 signals:
  void changed();
  void readyChanged();
  // A workspace redraw: the views read the workspace again.
  void redraw();
  // The settings changed: the settings.json names of the keys that did (follow_settings).
  void settingsChanged(const QStringList& keys);

 private:
  // `add_thread` without announcing the change.
  Session* adopt_thread(std::size_t project, std::unique_ptr<Session> session);
  struct Book {
    std::uint64_t generation = 1;
    std::uint64_t saved = 0;      // generation on disk
    std::uint64_t in_flight = 0;  // generation handed to the writer and not yet answered
    QMetaObject::Connection changed;
    QMetaObject::Connection tool_calls;
    std::uint64_t key = 0;
  };
  // A waiting delegate_task call; the child may be deleted meanwhile, then its last record answers.
  struct DelegationWait {
    std::string child_thread;
    QPointer<Session> child;
    RouterReply reply;
    std::uint64_t id = 0;
    std::unique_ptr<QTimer> timer;
    std::optional<json::Value> last_record;
  };
  struct PendingMember {
    json::Value arguments;
    SubagentMember member;
  };

  void delete_thread(Session* session, std::optional<bool> remove_worktree);
  // Before the active thread leaves the listed threads: the next one listed opens, else a draft.
  void hand_focus_on(Session* session);
  void listen_to(Session* session, std::uint64_t key = 0);
  // Takes the thread out of its project and the workspace's books; the session lives on.
  void detach_thread(Session* session);
  void arm_undo_timer();
  void on_session_changed(Session* session);
  void notify_turn(Session& session);
  void report_delegated_child(Session& child);
  bool update_delegate_member(Session& parent, const Session& child, int code);
  std::size_t answer_delegation_waits(const Session& child);
  void keep_wait_records(const Session& child);
  void attach_pending_members(Session& parent);

  Clock::time_point now() const { return services_.now(); }
  SessionServices session_services() const;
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
  void apply_save(SaveOutcome outcome);
  void run_upkeep();
  void refresh_pull_requests();
  void clean_worktrees();
  void toast(WorkspaceToast toast) const;
  struct QueuedGitAction {
    git::GitActionContext context;
    git::GitActionRequest request;
  };
  void start_git_action(const std::string& lane);
  void finish_git_action(const std::string& lane, Result<git::GitActionOutcome> result);

  std::optional<std::string> project_path_;
  // Quick actions per repository lane, the running one first.
  std::map<std::string, std::deque<QueuedGitAction>> git_actions_;
  WorkspaceServices services_;
  LinkedEnvironments* linked_ = nullptr;
  LinkServer* link_server_ = nullptr;
  std::vector<LinkClient> link_clients_;
  std::unique_ptr<WorkspaceWriter> writer_;
  std::vector<Project> projects_;
  std::unordered_map<const Session*, Book> books_;
  std::unordered_map<std::uint64_t, Session*> by_key_;
  UndoLog undo_;
  std::vector<DetectedEditor> editors_;
  std::size_t preferred_editor_ = 0;
  QTimer undo_timer_;
  std::map<std::uint64_t, Session*> discarded_;  // drafts an undo can bring back, by key
  std::vector<DelegationWait> delegation_waits_;
  std::uint64_t last_wait_id_ = 0;
  std::map<std::string, std::vector<PendingMember>> unattached_members_;  // by parent id
  std::map<const Session*, NoticeFlags> last_status_;
  Session* active_ = nullptr;
  std::size_t focus_index_ = 0;
  std::string state_json_;
  AppState restored_state_;
  std::function<void(AppState&)> window_state_writer_;
  std::function<bool(const Session&)> draft_untouched_;
  std::function<SidebarSections()> listed_threads_;
  std::function<bool()> running_times_shown_;
  std::unordered_map<std::string, CarriedDraft> carried_drafts_;  // by thread id
  std::size_t failed_saves_ = 0;
  bool failure_shown_ = false;
  bool ready_ = false;
  bool quitting_ = false;
  QTimer tick_timer_;
};

// The projects as state.json keeps them: this machine's only, in list order, the scratch
// folder's left out.
std::vector<SavedProject> saved_projects(const std::vector<Project>& projects,
                                         const std::optional<std::filesystem::path>& scratch);

// Runs once when the application quits: the synchronous save, every agent stops, device support last.
void workspace_quit_handler(Workspace& workspace);

}  // namespace qc
