#pragma once
// The live state of one thread: its agent program, the turns written to it, the transcript made
// from its output, the queue, usage and flags. An entity on the UI thread; every change is a
// method call that ends with `changed()` (once per batch of agent events).
//
// A session is local (its agent runs here as a child process) or a mirror of a thread on a
// linked machine (`remote` present). Views act on it through `commands()`: a local thread's run
// here, a mirror's go to its host as thread actions (session/mirror_commands.h).

#include <QtCore/QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agents/core/agent_image.h"
#include "agents/core/agent_protocol.h"
#include "agents/core/protocol_host.h"
#include "agents/jcode/jcode_requests.h"
#include "agents/launch/agent_launch.h"
#include "core/settings_enums.h"
#include "git/turn_snapshot.h"
#include "git/worktree_flow.h"
#include "records/saved_thread.h"
#include "session/item_index.h"
#include "session/items_on_disk.h"
#include "session/one_shot.h"
#include "session/remote_thread_link.h"
#include "session/session_types.h"
#include "store/settings_store.h"
#include "timeline/background_tasks.h"
#include "timeline/timeline_helpers.h"
#include "timeline/timeline_item.h"

class QTimer;

namespace qc {
class ThreadCommands;
}

namespace qc::jobs {
class Jobs;
}

namespace qc {

// What a session uses of its surroundings. defaults() reads the settings store; tests give
// their own.
struct SessionServices {
  // Attachments are examined and read through it; without one they are read in place.
  jobs::Jobs* jobs = nullptr;
  agents::LaunchServices launch;
  std::function<ProviderInstance(const std::string& id, Provider kind)> provider_instance;
  std::function<Streaming()> streaming;
  std::function<settings_store::LimitedThreadHandling()> limited_thread_handling;
  // What the program's modules add to each launch of the agent (tool groups, variables,
  // paragraphs); none without them.
  std::vector<agents::LaunchContribution> launch_contributions;
  // Takes Claude Rido's answer to "initialize" (models, commands, account) for the instance.
  std::function<void(const std::string& instance, const json::Value& reply)> claude_initialize_reply;
  // Whether the project has no text model; generated titles need one.
  std::function<bool(const std::string& project)> text_model_is_empty;
  // Runs the text model once (through the jobs); without it no title is generated.
  OneShotRunner one_shot;
  // Sees each event of the agent before it is applied (recorded transcripts).
  std::function<void(const agents::AgentEvent& event)> observe_event;
  // The app's tools offered to a jcode agent and the prompt sections that describe them, for the
  // thread's tool groups (the MCP module's); without them jcode keeps its own tools and no
  // sections go.
  std::function<json::Value(const std::vector<std::string>& groups)> jcode_tool_config;
  std::function<std::string(const std::vector<std::string>& groups)> prompt_sections;
  // Cancels a swarm agent's jcode session with a one-off client; true once jcode confirmed it.
  // Blocking: runs on a long-job thread.
  std::function<bool(const ProviderInstance& instance, const std::string& session_id)> cancel_swarm_agent;

  // The project's branch naming for a new worktree's branch; none when it has no text model.
  std::function<std::optional<git::BranchNamingSettings>(const std::string& project)> branch_naming;
  // The text model that names a worktree's branch (run on a long job).
  git::TextModelPrompt branch_model;
  // The folder new worktrees go in; without it the setting decides.
  std::function<std::optional<std::filesystem::path>()> worktrees_dir;

  static SessionServices defaults();
};

// Which items one update added and changed, so a view can redraw only those rows.
struct ItemChanges {
  std::size_t first_added = 0;       // items from here on are new
  std::vector<std::size_t> changed;  // earlier items that changed, ascending, no repeats
  bool all = false;                  // the list was replaced (restore, mirror)
  // No item but replies changed (in their text): nothing added, removed or put in another's place.
  bool replies_only = false;
};

// A jcode agent calls one of the app's tools; the workspace runs it and answers through
// Session::answer_jcode_tool_call.
struct AppToolCall {
  std::string call_id;
  std::string name;
  json::Value input;
};

class Session : public QObject {
  Q_OBJECT

 public:
  using Clock = std::chrono::steady_clock;

  Session(std::string id, ThreadSetup setup, std::uint64_t created_ms, SessionServices services,
          QObject* parent = nullptr);
  // The same with services shared by many sessions (a start-up's restored threads).
  Session(std::string id, ThreadSetup setup, std::uint64_t created_ms,
          std::shared_ptr<const SessionServices> services, QObject* parent = nullptr);
  ~Session() override;

  // A new thread on this machine; without a worktree plan its agent starts at once, unless it
  // waits for the first message (a thread made to be sent to right away: one start, so a
  // failure to start is told once).
  enum class AgentStart { Now, OnFirstMessage };
  static std::unique_ptr<Session> create_local(ThreadSetup setup, SessionServices services, QObject* parent = nullptr,
                                               AgentStart start = AgentStart::Now);
  // The session of a thread file read at start-up: idle, no agent.
  static std::unique_ptr<Session> restore(const SavedThread& record, SessionServices services,
                                          QObject* parent = nullptr);
  // The same with the record's items already restored (`record.items` is not read): start-up
  // makes them off the UI thread, and hands its records over.
  static std::unique_ptr<Session> restore(const SavedThread& record, Items restored_items, SessionServices services,
                                          QObject* parent = nullptr);
  static std::unique_ptr<Session> restore(SavedThread&& record, Items restored_items, SessionServices services,
                                          QObject* parent = nullptr);
  // A start-up's threads share one set of services: a copy each cost thousands of allocations.
  static std::unique_ptr<Session> restore(SavedThread&& record, Items restored_items,
                                          std::shared_ptr<const SessionServices> services, QObject* parent = nullptr);
  // The thread file's record (of a thread whose items are loaded: ensure_items).
  SavedThread to_record() const;

  // ---- items left in the thread file at start-up ----
  // A restored thread's items stay in its file until something needs them: whatever reads
  // `items` of a thread that may not have been opened calls this first. Items added meanwhile
  // follow the file's. False when the file could not be read: a file that is there but cannot
  // be opened now is tried again next time (the items stay on disk); a broken one is said on
  // stderr as at start-up, and a broken or missing one leaves the thread with only the items
  // added since.
  // A read started by load_items_in_background() is taken when it is done, waited for while it
  // runs, and done here instead when it has not started yet: the file is never read twice.
  bool ensure_items();
  bool items_loaded() const { return !items_on_disk_; }
  // Starts reading the items on the jobs, for whatever can wait for them (a view, the search);
  // nothing when they are in or a read is under way. Without jobs they are read at once. Once
  // they are in, items_updated (all) then items_loading_changed; a failed read ends the same way
  // with the items left as ensure_items() leaves them.
  void load_items_in_background();
  bool items_loading() const { return items_load_ != nullptr; }
  void leave_items_on_disk(ItemsOnDisk on_disk) { items_on_disk_ = std::move(on_disk); }
  // What the lists need, from the items or, while they are on disk, from their summary.
  bool has_items() const;
  bool has_first_message() const;
  const ItemsSummary* items_on_disk() const { return items_on_disk_ ? &items_on_disk_->summary : nullptr; }

  // ---- identity and placement ----
  std::string id;
  std::string instance;
  std::string project;
  std::string cwd;
  std::string title = "New thread";
  bool title_custom = false;
  bool regenerating_title = false;  // not saved
  std::optional<Worktree> worktree;
  std::optional<WorktreePlan> worktree_plan;
  std::optional<PullRequest> pull_request;
  std::optional<std::string> branch;
  std::optional<Delegation> delegation;
  std::optional<RemoteThreadLink> remote;

  // ---- agent and model ----
  Provider provider = Provider::Claude;  // the kind it was made with, which its protocol speaks
  std::optional<std::string> model;
  std::optional<std::string> active_model;
  PermissionMode permission_mode = PermissionMode::Default;
  PermissionMode mode_before_plan = PermissionMode::Default;
  ReasoningChoice reasoning;
  bool fast_mode = false;
  std::optional<std::string> resume_id;
  std::vector<ReasoningLevel> thinking_levels;

  // ---- process ----
  SessionStatus status = SessionStatus::Starting;
  // Lists, not deques: an empty deque already holds a block, and every saved thread has a session.
  std::list<std::string> stderr_tail;  // at most kStderrTailLines
  bool interrupt_requested = false;
  bool thinking = false;
  bool preparing = false;

  // ---- timeline, queue and usage ----
  Items items;
  std::vector<QueuedMessage> queue;
  std::vector<BackgroundTask> background_tasks;
  std::vector<TurnChangesEntry> turn_changes;
  // The unfolded folders of each turn's changes card, by the turn's key (not saved): a turn
  // without a set has every folder folded.
  std::map<std::uint64_t, std::set<std::string>> changes_folders;
  bool changes_folder_expanded(std::uint64_t turn, const std::string& key) const;
  void toggle_changes_folder(std::uint64_t turn, const std::string& key);
  void set_changes_folders(std::uint64_t turn, std::set<std::string> keys);
  std::map<std::uint64_t, std::set<std::string>> selections;
  std::set<std::size_t> unfolded_turns;
  std::optional<std::uint64_t> context_tokens;
  std::optional<std::uint64_t> context_window;
  std::optional<double> output_rate;
  double total_cost = 0;
  double turn_cost = 0;  // the running turn's, summed from the agent's messages

  // ---- times (milliseconds since the epoch) and flags ----
  std::uint64_t created = 0;
  std::uint64_t updated = 0;
  std::uint64_t last_message = 0;
  std::optional<Clock::time_point> turn_started;
  std::optional<std::uint64_t> snoozed_until;
  std::optional<std::uint64_t> settled_at;
  std::optional<std::uint64_t> limit_resets;
  std::optional<std::uint64_t> resume_at;
  bool settled = false;
  bool pinned = false;
  bool unread = false;
  bool woke = false;
  bool auto_settle = true;
  bool archived = false;
  bool interrupted_turn = false;

  static constexpr std::size_t kStderrTailLines = 20;
  static constexpr std::size_t kStderrTailLineBytes = agents::kKeptLineBytes;

  bool agent_running() const { return agent_ != nullptr; }
  bool is_mirror() const { return remote.has_value(); }
  // What views do to this thread; they never write its fields themselves.
  ThreadCommands& commands() { return remote ? *mirror_commands_ : *commands_; }
  const ThreadCommands& commands() const { return remote ? *mirror_commands_ : *commands_; }
  // The running agent's process id (tests stop it from outside).
  std::optional<pid_t> agent_pid() const;
  // Takes an agent's standard input from elsewhere (a recorded replay, a test) in place of a
  // started program; its output is then given to apply_events.
  void attach_agent(std::unique_ptr<MessageSink> agent);
  // The protocol of the thread's agent kind, which reads the agent's output into the thread and
  // writes the thread's lines to it.
  agents::AgentProtocol& protocol() { return *protocol_; }

  // ---- agent start ----
  void start_agent(std::optional<std::string> resume);
  // Worktree choices for a thread without messages; each starts the agent again where needed.
  void set_worktree(std::optional<Worktree> worktree);
  void move_to_worktree(Worktree worktree, std::string folder);
  void set_worktree_plan(std::optional<WorktreePlan> plan);
  // The worktree being made for the first turn (the setup card), until the next send after it
  // ended; none on a clean success once the message went to the agent.
  const git::WorktreeSetup* worktree_setup() const;
  // The setup card's "Work locally" and "Cancel"; taken only while the worktree is being made.
  bool set_setup_choice(git::SetupChoice choice);

  // ---- sending ----
  void submit(std::string text, std::vector<std::filesystem::path> attachments);
  void send_message(std::string text, std::vector<std::filesystem::path> attachments);
  void send_hidden_prompt(std::string text);
  void remove_queued_message(std::size_t index);
  void move_queued_message(std::size_t from, std::size_t to);
  void replace_queued_message(std::size_t index, std::string text, std::vector<std::filesystem::path> attachments);
  void send_next_queued();
  // Sends queued message `index` now (into the running turn); it leaves the queue once it went
  // out, and one the agent could not take stays queued without being reported as lost.
  void steer_queued(std::size_t index);

  // ---- live controls ----
  void interrupt();
  void set_model(std::optional<std::string> model);
  void set_permission_mode(PermissionMode mode);
  void set_reasoning(ReasoningChoice choice);
  void set_fast_mode(bool on);
  void stop_task(const std::string& task_id);
  void rename(std::string title);
  bool restart_agent();
  void move_to_background(std::size_t item);

  // ---- titles ----
  // The thread's first message names it at once, then the text model names it in the background
  // unless the user has named it meanwhile.
  void title_first_message(const std::string& source);
  // Names the thread again from its first user message; one regeneration at a time.
  void regenerate_title();

  // ---- questions and permission prompts ----
  void answer_permission(std::size_t item, PermissionDecision decision);
  void skip_questions(std::size_t item);
  void submit_question_answers(std::size_t item, std::vector<std::optional<std::string>> answers);
  void advance_question(std::size_t item);
  // Steps the card to its next question; once the last one is answered, the answers of all.
  std::optional<std::vector<std::optional<std::string>>> step_question(std::size_t item);
  bool toggle_question_option(std::size_t item, std::size_t option);
  void type_question_answer(std::size_t item, std::string text);
  void toggle_selection(std::uint64_t key, const std::string& text);
  bool selection_contains(std::uint64_t key, const std::string& text) const;
  void clear_selection(std::uint64_t key);
  void choose_question_option(std::size_t item, std::size_t option);
  void answer_jcode_tool_call(const std::string& call_id, const jcode::ToolOutcome& outcome);

  // ---- subagents and swarms ----
  // Starts the poller (every 3 seconds) when none runs and a swarm is active.
  void ensure_swarm_poller();
  bool swarm_polling() const { return swarm_poller_ != nullptr; }
  // One poll: the protocol asks about the members; false (and the poller ends) when no agent
  // runs or no swarm is active.
  bool refresh_swarm();
  // What the subagents panel asks to stop; a delegated thread is the workspace's to stop.
  void stop_target(const StopTarget& target);

  // ---- lifecycle ----
  void settle();
  void shutdown();

  // ---- the event pump (each batch is applied inside one update) ----
  void apply_events(std::vector<agents::AgentEvent>&& batch);

  // ---- timeline bookkeeping ----
  void push_notice(std::string text, bool error);
  std::size_t push_tool_item(std::string id, std::string name, json::Value input);
  std::size_t push_assistant_item(std::string text);

  // Marks an item changed in the update under way (the pump reports it once per batch).
  void touch(std::size_t index);
  // Ends an update: one `changed()` and one `items_updated()`.
  void notify();
  // The items that wait for the user (a question without an answer, a permission request),
  // ascending, as the items are now; no walk over the thread.
  const std::vector<std::size_t>& open_requests() const;
  bool has_open_request() const { return !open_requests().empty(); }
  // Whether the update being told (or the last one told) changed no item but replies' text.
  bool replies_only_update() const { return replies_only_update_; }

 signals:
  void changed();
  // A turn's changes card folded or unfolded folders.
  void changesFoldersChanged(quint64 turn);
  void items_updated(const qc::ItemChanges& changes);
  // Sent after the update that read the call.
  void app_tool_called(const qc::AppToolCall& call);
  // A message the user sent could not reach the agent (it could not be started): its text and
  // attachments, so the composer can take them back. A steered queued message is not reported:
  // it is still queued.
  void delivery_failed(const std::string& text, const std::vector<std::filesystem::path>& attachments);
  // A mirror's link is not up, so an operation was not sent: the text to show the user.
  void link_refused(const std::string& message);
  // A background read of the items began or ended.
  void items_loading_changed();

 private:
  template <class Record>
  static std::unique_ptr<Session> restore_record(Record&& record, Items restored_items,
                                                 std::shared_ptr<const SessionServices> services, QObject* parent);
  struct PendingWrite;
  // What the launch contributions are told of this thread's launch.
  agents::LaunchFacts launch_facts() const;
  void apply_agent_event(agents::AgentEvent& event);
  void append_assistant_delta(std::size_t index, std::string_view delta);
  void reveal_item_text(std::size_t index);
  void reveal_assistant_text(std::size_t index, std::size_t end);
  void reveal_all_text();
  void finish_turn(std::uint64_t duration_ms, std::optional<double> cost);
  void mark_turn_running();
  // Records the work tree as the turn begins (a job); the turn's end compares against it and
  // keeps the files the turn changed in `turn_changes`.
  void start_turn_snapshot();
  void end_streams();
  std::uint64_t turn_duration_ms() const;
  void collect_turn_changes(std::size_t turn_end);
  std::shared_ptr<git::SnapshotIndex> snapshot_index_;
  // The turn-start tree, filled by a job in the repository's lane, read by the turn end's job
  // in the same lane (so after it); none between turns.
  std::shared_ptr<std::optional<std::string>> snapshot_start_;
  void write_turn(std::string text, std::vector<std::filesystem::path> attachments, bool typed = false);
  void flush_writes();
  // False when the agent could not be started to take it.
  bool deliver_turn(std::string text, std::vector<AgentImage> images);
  void drop_agent();
  void stop_agent_for_worktree();
  void begin_turn_clock();
  // Runs the title generator for the source through the jobs; false when none can run.
  bool spawn_title_job(std::string source, std::function<void(std::optional<std::string>)> done);

  void apply_agent_exit(std::optional<int> code, std::optional<int> signal);
  void apply_unreadable_line(std::string text);
  void poll_swarm();
  void stop_swarm_poller();
  void emit_app_tool_calls();
  Streaming streaming() const;

  friend class SessionWorktreeHost;
  friend class SessionProtocolHost;
  // Makes the protocol of the thread's kind, with the session as its host.
  void make_protocol();
  // Hands the message to the worktree flow when a worktree must be made or brought back first.
  bool hold_for_worktree(const std::string& text, const std::vector<std::filesystem::path>& attachments);

  std::shared_ptr<const SessionServices> services_;  // never null
  std::unique_ptr<git::WorktreeSessionHost> worktree_host_;
  std::unique_ptr<git::WorktreeFlow> worktree_flow_;
  std::unique_ptr<MessageSink> agent_;
  std::unique_ptr<agents::AgentEventReceiver> pump_;
  std::unique_ptr<agents::ProtocolHost> protocol_host_;
  std::unique_ptr<agents::AgentProtocol> protocol_;  // goes before its host
  std::list<std::shared_ptr<PendingWrite>> writes_;
  // A queued message being steered: a failed delivery leaves it in the queue.
  bool steering_ = false;
  bool steer_failed_ = false;
  std::unique_ptr<ThreadCommands> commands_;
  std::unique_ptr<ThreadCommands> mirror_commands_;

  std::optional<ItemsOnDisk> items_on_disk_;
  struct ItemsLoad;
  std::shared_ptr<ItemsLoad> items_load_;  // the background read under way
  struct ItemsRead;
  static ItemsRead read_items_file(const std::filesystem::path& file, const std::string& thread_id);
  bool take_read_items(ItemsRead read);
  void finish_items_load(const std::shared_ptr<ItemsLoad>& load);
  void drop_items_load();  // a read not started yet is not made

  // The update under way.
  std::size_t batch_first_added_ = 0;
  std::set<std::size_t> batch_changed_;
  bool batch_all_ = false;
  bool in_batch_ = false;  // notify() waits for the end of the batch
  mutable ItemIndex index_;
  bool replies_only_update_ = false;
  // The notice of the last run of unreadable lines, while it is the newest item, and their count.
  std::size_t unreadable_notice_ = static_cast<std::size_t>(-1);
  std::size_t unreadable_count_ = 0;
  std::unique_ptr<QTimer> swarm_poller_;
  std::vector<AppToolCall> app_tool_calls_;  // read in the update under way
};

// The child thread of a delegation: a new local session in the parent's folder and branch,
// linked to it, that has been sent the task. The caller makes it part of the workspace.
struct DelegationParent {
  std::string id;
  std::string cwd;
  std::optional<std::string> branch;
};
std::unique_ptr<Session> start_delegated_task(ThreadSetup setup, const DelegationParent& parent,
                                              std::optional<std::string> title, std::string task,
                                              SessionServices services, QObject* qt_parent = nullptr);

// A new local thread's id: the time in milliseconds, the process id and the session counter.
std::string new_thread_id();

// The process-wide session counter: the next value Session's constructor takes (starts at 1).
std::uint64_t peek_session_counter();

}  // namespace qc

Q_DECLARE_METATYPE(qc::ItemChanges)
Q_DECLARE_METATYPE(qc::AppToolCall)
