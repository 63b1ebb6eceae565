#include "session/session.h"

#include <unistd.h>

#include <QtCore/QTimer>

#include <cstdlib>

#include "agents/jcode/jcode_cancel.h"
#include "process/program_path.h"
#include "records/record_time.h"
#include "session/one_shot_prompt.h"
#include "session/mirror_commands.h"
#include "session/session_commands.h"

namespace qc {
namespace {

std::atomic<std::uint64_t> session_counter{1};

ReasoningChoice restored_reasoning(const std::string& text) {
  if (auto choice = parse_reasoning_choice(text)) return *choice;
  return ReasoningChoice::default_choice();
}

}  // namespace

std::uint64_t peek_session_counter() { return session_counter.load(); }

std::string new_thread_id() {
  return std::to_string(now_millis()) + "-" + std::to_string(::getpid()) + "-" + std::to_string(session_counter.load());
}

SessionServices SessionServices::defaults() {
  SessionServices s;
  s.provider_instance = [](const std::string& id, Provider kind) {
    return settings_store::provider_instance_or_new(id, kind);
  };
  s.streaming = [] { return settings_store::streaming(); };
  s.limited_thread_handling = [] { return settings_store::limited_thread_handling(); };
  s.text_model_is_empty = [](const std::string& project) { return settings_store::text_model_unset_for(project); };
  s.one_shot = run_one_shot_prompt;
  s.branch_naming = [](const std::string& project) -> std::optional<git::BranchNamingSettings> {
    if (settings_store::text_model_unset_for(project)) return std::nullopt;
    auto b = settings_store::branch_settings_for(project);
    return git::BranchNamingSettings{b.branch_naming, b.branch_prefix, b.branch_instructions};
  };
  s.branch_model = [](const std::string& project, const std::string& prompt) {
    return run_one_shot_prompt(project, prompt);
  };
  s.cancel_swarm_agent = [](const ProviderInstance& instance, const std::string& session_id) {
    return jcode::jcode_cancel_session(instance, session_id);
  };
  return s;
}

Session::Session(std::string id_, ThreadSetup setup, std::uint64_t created_ms, SessionServices services,
                 QObject* parent)
    : Session(std::move(id_), std::move(setup), created_ms, std::make_shared<const SessionServices>(std::move(services)),
              parent) {}

Session::Session(std::string id_, ThreadSetup setup, std::uint64_t created_ms,
                 std::shared_ptr<const SessionServices> services, QObject* parent)
    : QObject(parent), services_(std::move(services)), commands_(std::make_unique<SessionCommands>(*this)),
      mirror_commands_(std::make_unique<MirrorCommands>(*this, services_->jobs)) {
  id = std::move(id_);
  instance = std::move(setup.instance);
  project = std::move(setup.project);
  cwd = project;
  model = std::move(setup.model);
  worktree_plan = std::move(setup.worktree_plan);
  fast_mode = setup.fast_mode;
  provider = setup.provider;
  permission_mode = setup.permission_mode;
  mode_before_plan = setup.permission_mode == PermissionMode::Plan ? PermissionMode::Default : setup.permission_mode;
  reasoning = setup.reasoning;
  created = updated = last_message = created_ms;
  session_counter.fetch_add(1);  // every session counts, so thread ids made later differ
  make_protocol();
}

Session::~Session() {
  drop_items_load();
  drop_agent();
}

std::unique_ptr<Session> Session::create_local(ThreadSetup setup, SessionServices services, QObject* parent,
                                               AgentStart start) {
  const std::uint64_t now = now_millis();
  std::string new_id = new_thread_id();
  const bool planned = setup.worktree_plan.has_value();
  auto session = std::make_unique<Session>(std::move(new_id), std::move(setup), now, std::move(services), parent);
  if (planned || start == AgentStart::OnFirstMessage)
    session->status = SessionStatus::Idle;
  else
    session->start_agent(std::nullopt);
  return session;
}

std::unique_ptr<Session> Session::restore(const SavedThread& r, SessionServices services, QObject* parent) {
  Items restored;
  restored.reserve(r.items.size() + 1);
  for (const auto& saved : r.items) restored.push_back(restore_item(saved, false));
  return restore(r, std::move(restored), std::move(services), parent);
}

std::unique_ptr<Session> Session::restore(const SavedThread& r, Items restored_items, SessionServices services,
                                          QObject* parent) {
  return restore_record(r, std::move(restored_items), std::make_shared<const SessionServices>(std::move(services)),
                        parent);
}

std::unique_ptr<Session> Session::restore(SavedThread&& r, Items restored_items, SessionServices services,
                                          QObject* parent) {
  return restore(std::move(r), std::move(restored_items), std::make_shared<const SessionServices>(std::move(services)),
                 parent);
}

std::unique_ptr<Session> Session::restore(SavedThread&& r, Items restored_items,
                                          std::shared_ptr<const SessionServices> services, QObject* parent) {
  // A start-up makes a session for every saved thread: the record's parts move, none is copied.
  return restore_record(std::move(r), std::move(restored_items), std::move(services), parent);
}

template <class Record>
std::unique_ptr<Session> Session::restore_record(Record&& record, Items restored_items,
                                                 std::shared_ptr<const SessionServices> services, QObject* parent) {
  // Each part moves out of a record handed over, and is copied from one that is not.
  auto&& r = std::forward<Record>(record);
  auto part = [](auto& field) -> decltype(auto) {
    if constexpr (std::is_const_v<std::remove_reference_t<Record>> || std::is_lvalue_reference_v<Record>)
      return static_cast<const std::remove_reference_t<decltype(field)>&>(field);
    else
      return std::move(field);
  };
  ThreadSetup setup;
  setup.instance = part(r.instance);
  setup.project = r.project.string();
  setup.model = part(r.model);
  setup.worktree_plan = part(r.pending_worktree);
  setup.fast_mode = r.fast_mode;
  setup.provider = r.provider;
  setup.permission_mode = parse_permission_mode(r.permission_mode).value_or(PermissionMode::Default);
  setup.reasoning = restored_reasoning(r.reasoning);
  auto s = std::make_unique<Session>(part(r.id), std::move(setup), r.created, std::move(services), parent);
  s->status = SessionStatus::Idle;
  s->title = part(r.title);
  s->title_custom = r.title_custom;
  s->cwd = r.cwd.string();
  s->worktree = part(r.worktree);
  s->pull_request = part(r.pull_request);
  s->branch = part(r.branch);
  s->resume_id = part(r.resume_id);
  s->active_model = part(r.active_model);
  s->total_cost = r.total_cost;
  s->context_tokens = r.context_tokens;
  s->context_window = r.context_window;
  s->updated = r.updated;
  s->last_message = r.last_message;
  s->settled = r.settled;
  s->pinned = r.pinned;
  s->snoozed_until = r.snoozed_until;
  s->settled_at = r.settled_at;
  s->unread = r.unread;
  s->woke = r.woke;
  s->auto_settle = r.auto_settle;
  s->archived = r.archived;
  s->limit_resets = r.limit_resets;
  s->resume_at = r.resume_at;
  s->queue = part(r.queue);
  s->turn_changes = part(r.turn_changes);
  s->delegation = part(r.delegation);
  s->items = std::move(restored_items);
  s->interrupted_turn = r.working;
  if (r.working) s->push_notice("The app stopped while this thread was working.", false);
  s->batch_first_added_ = s->items.size();
  s->batch_changed_.clear();
  return s;
}

SavedThread Session::to_record() const {
  SavedThread r;
  r.id = id;
  r.instance = instance;
  r.provider = provider;
  r.title = title;
  r.title_custom = title_custom;
  r.project = project;
  r.cwd = cwd;
  r.worktree = worktree;
  r.pending_worktree = worktree_plan;
  r.pull_request = pull_request;
  r.branch = branch;
  r.resume_id = resume_id;
  r.model = model;
  r.active_model = active_model;
  r.permission_mode = std::string(wire_name(permission_mode));
  r.reasoning = std::string(wire_name(reasoning));
  r.fast_mode = fast_mode;
  r.total_cost = total_cost;
  r.context_tokens = context_tokens;
  r.context_window = context_window;
  r.created = created;
  r.updated = updated;
  r.last_message = last_message;
  r.settled = settled;
  r.pinned = pinned;
  r.snoozed_until = snoozed_until;
  r.settled_at = settled_at;
  r.unread = unread;
  r.woke = woke;
  r.auto_settle = auto_settle;
  r.archived = archived;
  r.limit_resets = limit_resets;
  r.resume_at = resume_at;
  r.queue = queue;
  r.working = status == SessionStatus::Working;
  r.items = items_to_saved(items);
  r.turn_changes = turn_changes;
  r.delegation = delegation;
  return r;
}

std::optional<pid_t> Session::agent_pid() const {
  if (auto* process = dynamic_cast<agents::AgentProcess*>(agent_.get())) return process->pid();
  return std::nullopt;
}

void Session::attach_agent(std::unique_ptr<MessageSink> agent) {
  drop_agent();
  agent_ = std::move(agent);
}

// ---- lifecycle ----

void Session::drop_agent() {
  // No more events from this process. The receiver may be the one delivering the batch under
  // way, so it goes once that returns.
  if (pump_) {
    pump_->close();
    pump_.release()->deleteLater();
  }
  agent_.reset();
}

void Session::settle() {
  pinned = false;
  settled_at = now_millis();
  woke = false;
  reveal_all_text();
  drop_agent();
  thinking = false;
  turn_started.reset();
  interrupt_requested = false;
  protocol_->forget_agent();
  end_streams();
  for (std::size_t i : close_running_tools(items, "The thread was settled before the tool finished.")) touch(i);
  if (status != SessionStatus::Exited) status = SessionStatus::Idle;
  settled = true;
  preparing = false;
  notify();
}

void Session::shutdown() { drop_agent(); }

// ---- updates ----

void Session::touch(std::size_t index) {
  if (index < batch_first_added_) batch_changed_.insert(index);
}

const std::vector<std::size_t>& Session::open_requests() const {
  // The update under way is read in as well: asked in the middle of one, the answer is current.
  index_.update(items, batch_changed_, batch_first_added_);
  return index_.open_requests();
}

void Session::notify() {
  if (in_batch_) return;
  ItemChanges changes;
  changes.first_added = std::min(batch_first_added_, items.size());
  changes.changed.assign(batch_changed_.begin(), batch_changed_.end());
  changes.all = batch_all_;
  index_.update(items, batch_changed_, batch_first_added_);
  changes.replies_only = !index_.take_others_changed() && !batch_all_;
  replies_only_update_ = changes.replies_only;
  batch_first_added_ = items.size();
  batch_changed_.clear();
  batch_all_ = false;
  emit changed();
  emit items_updated(changes);
}

}  // namespace qc
