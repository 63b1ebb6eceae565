#include "remote/host/remote_host.h"

#include <QtCore/QPointer>

#include "core/permission_mode.h"
#include "core/reasoning_choice.h"
#include "git/add_project.h"
#include "git/git_jobs.h"
#include "jobs/jobs.h"
#include "remote/host/folder_listing.h"
#include "remote/host/host_devices.h"
#include "remote/host/host_link.h"
#include "remote/host/host_publisher.h"
#include "remote/host/host_state.h"
#include "remote/host/host_threads.h"
#include "remote/host/upload_batch.h"
#include "session/thread_commands.h"
#include "store/dirs.h"
#include "workspace/workspace.h"
#include "workspace/workspace_thread_actions.h"

namespace qc::remote {
namespace fs = std::filesystem;

RemoteHostServices RemoteHostServices::defaults() {
  RemoteHostServices s;
  s.data_dir = [] { return qc::data_dir(); };
  return s;
}

RemoteHost::RemoteHost(Workspace& workspace, jobs::Jobs& jobs, HostLink& link, std::shared_ptr<HostDevices> devices,
                       RemoteHostServices services, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      jobs_(jobs),
      link_(link),
      devices_(devices ? std::move(devices) : std::make_shared<DeviceStandIn>()),
      services_(std::move(services)),
      state_(std::make_unique<HostState>()),
      publisher_(std::make_unique<HostPublisher>(workspace, link, *state_)) {
  // Threads made after this (by the user, a restore or a client) are seen as the workspace
  // announces them; the workspace's thread hooks may call the same entry points as well.
  connect(&workspace_, &Workspace::changed, this, &RemoteHost::observe_new_threads);
  observe_new_threads();
}

RemoteHost::~RemoteHost() = default;

const HostState& RemoteHost::host_state() const { return *state_; }

// ---- the server pump ----

void RemoteHost::client_connected(std::uint64_t client) { state_->subscriptions[client]; }

void RemoteHost::client_disconnected(std::uint64_t client) {
  departed_.insert(client);
  state_->subscriptions.erase(client);
  state_->device_watchers.erase(client);
  waiting_.erase(client);
  for (auto it = state_->client_shells.begin(); it != state_->client_shells.end();)
    it = it->first.first == client ? state_->client_shells.erase(it) : std::next(it);
}

void RemoteHost::server_started() {
  state_->state_dirty = true;
  publisher_->layout_changed();
}

void RemoteHost::server_stopped() {
  state_->subscriptions.clear();
  state_->device_watchers.clear();
  state_->client_shells.clear();
  waiting_.clear();
}

void RemoteHost::handle(std::uint64_t client, ClientMessage message) {
  auto queued = waiting_.find(client);
  if (queued != waiting_.end()) {
    queued->second.push_back(std::move(message));
    return;
  }
  if (!carry_out(client, message)) waiting_[client];
}

void RemoteHost::drain(std::uint64_t client) {
  auto queued = waiting_.find(client);
  if (queued == waiting_.end()) return;
  while (!queued->second.empty()) {
    ClientMessage next = std::move(queued->second.front());
    queued->second.pop_front();
    if (!carry_out(client, next)) return;  // waits for its own uploads
  }
  waiting_.erase(queued);
}

void RemoteHost::reply(std::uint64_t client, ServerMessage message) {
  if (link_.running()) link_.send(client, message);
}

namespace {

std::vector<Upload>* uploads_of(ClientMessage& message) {
  if (auto* create = std::get_if<ClientCreate>(&message.kind)) return &create->attachments;
  if (auto* action = std::get_if<ClientAction>(&message.kind)) {
    if (auto* send = std::get_if<ThreadActionSend>(&action->action.kind)) return &send->attachments;
    if (auto* queue = std::get_if<ThreadActionQueue>(&action->action.kind)) return &queue->attachments;
  }
  return nullptr;
}

}  // namespace

bool RemoteHost::carry_out(std::uint64_t client, ClientMessage& message) {
  if (auto* uploads = uploads_of(message); uploads && !uploads->empty()) {
    // Written on a job; this client's later messages wait so they still act in order.
    auto data = services_.data_dir ? services_.data_dir() : std::nullopt;
    std::vector<Upload> files = std::move(*uploads);
    auto held = std::make_shared<ClientMessage>(std::move(message));
    jobs_.run(
        this, [files = std::move(files), data] { return save_uploads(files, data); },
        [this, client, held](std::vector<fs::path> paths) {
          finish_after_uploads(client, std::move(*held), std::move(paths));
          drain(client);
        });
    return false;
  }
  finish_after_uploads(client, std::move(message), {});
  return true;
}

void RemoteHost::finish_after_uploads(std::uint64_t client, ClientMessage message, std::vector<fs::path> paths) {
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, ClientSubscribe>) {
          subscribe(client, m.thread);
        } else if constexpr (std::is_same_v<M, ClientUnsubscribe>) {
          auto it = state_->subscriptions.find(client);
          if (it != state_->subscriptions.end()) it->second.erase(m.thread);
        } else if constexpr (std::is_same_v<M, ClientAction>) {
          act(client, m.thread, m.action, std::move(paths));
        } else if constexpr (std::is_same_v<M, ClientCreate>) {
          create(client, m, std::move(paths));
        } else if constexpr (std::is_same_v<M, ClientUpdateSettings>) {
          if (services_.apply_settings_patch) services_.apply_settings_patch(m.patch);
        } else if constexpr (std::is_same_v<M, ClientListFolders>) {
          list_folders(client, m);
        } else if constexpr (std::is_same_v<M, ClientAddProject>) {
          add_project(client, m);
        } else if constexpr (std::is_same_v<M, ClientTerminalOpen>) {
          terminal_open(client, m);
        } else if constexpr (std::is_same_v<M, ClientTerminalInput>) {
          auto shell = state_->client_shells.find({client, m.terminal});
          if (shell == state_->client_shells.end() || m.data.size() % 4 != 0) return;
          auto decoded = QByteArray::fromBase64Encoding(
              QByteArray::fromRawData(m.data.data(), static_cast<qsizetype>(m.data.size())),
              QByteArray::AbortOnBase64DecodingErrors);
          if (!decoded || decoded.decoded.isEmpty()) return;
          shell->second->write(std::string(decoded.decoded.constData(), static_cast<std::size_t>(decoded.decoded.size())));
        } else if constexpr (std::is_same_v<M, ClientTerminalResize>) {
          auto shell = state_->client_shells.find({client, m.terminal});
          if (shell != state_->client_shells.end()) shell->second->resize(m.columns, m.lines);
        } else if constexpr (std::is_same_v<M, ClientTerminalClose>) {
          state_->client_shells.erase({client, m.terminal});
        } else if constexpr (std::is_same_v<M, ClientDevice>) {
          device(client, m);
        }
        // hello: the server answered it before any message reached here.
      },
      message.kind);
}

void RemoteHost::subscribe(std::uint64_t client, const std::string& thread) {
  if (departed_.count(client)) return;
  state_->subscriptions[client][thread] = std::nullopt;  // again from item 0
  state_->changed_threads.insert(thread);
}

// ---- actions on a thread ----

namespace {

// Exactly the three words: anything else (a mistyped "Deny" among them) answers nothing.
std::optional<PermissionDecision> read_decision(std::string_view text) {
  if (text == "allow") return PermissionDecision::Allow;
  if (text == "always") return PermissionDecision::Always;
  if (text == "deny") return PermissionDecision::Deny;
  return std::nullopt;
}

}  // namespace

void RemoteHost::act(std::uint64_t client, const std::string& thread, ThreadAction& action,
                     std::vector<fs::path> paths) {
  Session* s = find_host_thread(workspace_.projects(), thread).session;
  if (!s) {
    reply(client, ServerMessage{ServerError{"That thread is gone."}});
    return;
  }
  s->ensure_items();  // the action names its items by index
  ThreadCommands& c = s->commands();
  const std::uint64_t now = wall_now(workspace_.services());
  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, ThreadActionSend>) {
          s->send_message(std::move(a.text), std::move(paths));
        } else if constexpr (std::is_same_v<A, ThreadActionQueue>) {
          s->submit(std::move(a.text), std::move(paths));
        } else if constexpr (std::is_same_v<A, ThreadActionSteerQueued>) {
          if (a.ix < s->queue.size()) c.steer_queued(a.ix);
        } else if constexpr (std::is_same_v<A, ThreadActionRemoveQueued>) {
          if (a.ix < s->queue.size()) c.remove_queued(a.ix);
        } else if constexpr (std::is_same_v<A, ThreadActionInterrupt>) {
          c.interrupt();
        } else if constexpr (std::is_same_v<A, ThreadActionPermission>) {
          if (auto decision = read_decision(a.decision); decision && a.ix < s->items.size())
            c.answer_permission(a.ix, *decision);
        } else if constexpr (std::is_same_v<A, ThreadActionAnswer>) {
          if (a.ix < s->items.size()) c.choose_question_option(a.ix, a.option);
        } else if constexpr (std::is_same_v<A, ThreadActionAskSubmit>) {
          if (a.ix >= s->items.size()) return;
          std::vector<std::optional<std::string>> answers;
          for (auto& text : a.answers) answers.emplace_back(std::move(text));
          c.submit_question_answers(a.ix, std::move(answers));
        } else if constexpr (std::is_same_v<A, ThreadActionAskSkip>) {
          if (a.ix < s->items.size()) c.skip_questions(a.ix);
        } else if constexpr (std::is_same_v<A, ThreadActionBackground>) {
          if (a.ix < s->items.size()) c.move_to_background(a.ix);
        } else if constexpr (std::is_same_v<A, ThreadActionStopTask>) {
          c.stop_task(a.task_id);
        } else if constexpr (std::is_same_v<A, ThreadActionSetModel>) {
          c.set_model(std::move(a.model));
        } else if constexpr (std::is_same_v<A, ThreadActionSetPermissionMode>) {
          if (auto mode = parse_permission_mode(a.mode)) s->set_permission_mode(*mode);
        } else if constexpr (std::is_same_v<A, ThreadActionSetReasoning>) {
          if (auto choice = parse_reasoning_choice(a.reasoning)) c.set_reasoning(*choice);
        } else if constexpr (std::is_same_v<A, ThreadActionSetFastMode>) {
          c.set_fast_mode(a.on);
        } else if constexpr (std::is_same_v<A, ThreadActionSettle>) {
          workspace_.thread_actions().settle_threads({s});
        } else if constexpr (std::is_same_v<A, ThreadActionUnsettle>) {
          workspace_.thread_actions().unsettle_thread(s);
        } else if constexpr (std::is_same_v<A, ThreadActionPin>) {
          c.pin(a.pinned);
          emit workspace_.changed();
        } else if constexpr (std::is_same_v<A, ThreadActionSnooze>) {
          c.snooze(a.until, now);
          emit workspace_.changed();
        } else if constexpr (std::is_same_v<A, ThreadActionRename>) {
          c.rename(std::move(a.title));
        } else if constexpr (std::is_same_v<A, ThreadActionCancelResume>) {
          c.cancel_resume();
        } else if constexpr (std::is_same_v<A, ThreadActionScheduleResume>) {
          c.schedule_resume(a.at);
        } else if constexpr (std::is_same_v<A, ThreadActionDelete>) {
          // Nobody at this screen asked for it: no question here, and a worktree only this
          // thread used stays.
          workspace_.delete_thread(s, false);
          state_->state_dirty = true;
        }
      },
      action.kind);
}

// ---- new threads ----

void RemoteHost::create(std::uint64_t client, ClientCreate& m, std::vector<fs::path> paths) {
  const auto project = find_host_project(workspace_.projects(), m.project.string());
  if (!project) {
    reply(client, ServerMessage{ServerError{m.project.string() + " isn't a project here."}});
    return;
  }
  ThreadSetup setup;
  setup.project = workspace_.projects()[*project].path;
  setup.instance = m.instance;
  setup.model = m.model;
  setup.provider = m.provider;
  setup.permission_mode = parse_permission_mode(m.permission_mode).value_or(PermissionMode::Default);
  setup.reasoning = parse_reasoning_choice(m.reasoning).value_or(ReasoningChoice::default_choice());
  setup.fast_mode = m.fast_mode;
  if (m.worktree) {
    WorktreePlan plan;
    plan.project = setup.project;
    plan.base = m.base;
    setup.worktree_plan = std::move(plan);
  }
  // The message below starts the agent: starting it here too would tell a failed start twice.
  Session* s = workspace_.add_thread(*project, Session::create_local(std::move(setup), workspace_.session_services(), nullptr,
                                                                     Session::AgentStart::OnFirstMessage));
  if (!s) return;
  thread_made(*s);
  s->send_message(std::move(m.text), std::move(paths));
  subscribe(client, s->id);
  state_->state_dirty = true;
  reply(client, ServerMessage{ServerCreated{m.reference, s->id}});
}

// ---- folders and projects ----

void RemoteHost::list_folders(std::uint64_t client, ClientListFolders& request) {
  const fs::path home = workspace_.services().home ? workspace_.services().home() : fs::path("/");
  jobs_.run(
      this, [path = request.path, home] { return remote::list_folders(path, home); },
      [this, client, path = request.path](FolderListing listing) {
        ServerFolders folders;
        folders.path = path;
        if (!listing.error.empty()) {
          folders.error = std::move(listing.error);
        } else {
          folders.folders = std::move(listing.folders);
          folders.truncated = listing.truncated;
        }
        reply(client, ServerMessage{std::move(folders)});
      });
}

void RemoteHost::add_project(std::uint64_t client, ClientAddProject& request) {
  const WorkspaceServices& ws = workspace_.services();
  const fs::path home = ws.home ? ws.home() : fs::path("/");
  const fs::path parent = services_.add_project_parent ? services_.add_project_parent()
                          : ws.add_project_parent     ? ws.add_project_parent()
                                                      : home;
  git::clone_job(jobs_, request.source, parent, home, this, [this, client](Result<fs::path> result) {
    if (!result) {
      reply(client, ServerMessage{ServerError{result.error().text()}});
      return;
    }
    workspace_.ensure_project(result->string());
    state_->state_dirty = true;
    emit workspace_.changed();
    reply(client, ServerMessage{ServerProjectAdded{*result}});
  });
}

// ---- shells ----

void RemoteHost::terminal_open(std::uint64_t client, const ClientTerminalOpen& m) {
  if (!link_.running()) return;
  auto exited = [&](std::string error) {
    reply(client, ServerMessage{ServerTerminalExited{m.terminal, std::move(error)}});
  };
  const auto project = find_host_project(workspace_.projects(), m.project.string());
  std::string folder;
  if (m.thread) {
    Session* s = find_host_thread(workspace_.projects(), *m.thread).session;
    if (!s) return exited("That thread is gone.");
    folder = s->cwd;
  } else if (project) {
    folder = m.project.string();
  } else {
    return exited(m.project.string() + " isn't a project here.");
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return exited(folder + " isn't there anymore.");
  const ShellRequest request{folder, m.columns, m.lines, m.terminal};
  Result<std::unique_ptr<RemoteShell>> shell =
      services_.open_shell
          ? services_.open_shell(request, client)
          : RemoteShell::open(request.folder, request.columns, request.lines, link_.peer(client), request.terminal,
                              jobs_);
  if (!shell) return exited("Couldn't start the shell: " + shell.error().text());
  state_->client_shells[{client, m.terminal}] = std::move(*shell);
}

// ---- devices ----

void RemoteHost::device(std::uint64_t client, ClientDevice& m) {
  if (!link_.running()) return;
  state_->device_watchers.insert(client);
  if (std::holds_alternative<DeviceCallWatch>(m.call.kind)) {
    if (auto state = devices_->state()) reply(client, ServerMessage{ServerDeviceState{std::move(*state)}});
    return;
  }
  // The reply goes straight from the job to the client, whatever the workspace did meanwhile.
  std::shared_ptr<ShellClient> peer = link_.peer(client);
  if (!peer) return;
  devices_->prepare(m.call);
  jobs_.run([peer, devices = devices_, call = std::move(m.call), request = m.request] {
    Result<json::Value> result = devices->call(call);
    ServerDeviceReply reply;
    reply.request = request;
    if (result)
      reply.ok = std::move(*result);
    else
      reply.error = result.error().text();
    peer->send(ServerMessage{std::move(reply)});
  });
}

void RemoteHost::device_state_changed(const json::Value& state) {
  if (!link_.running()) return;
  for (std::uint64_t client : state_->device_watchers) link_.send(client, ServerMessage{ServerDeviceState{state}});
}

void RemoteHost::device_opened(const std::string& thread, const json::Value& device) {
  if (!link_.running()) return;
  std::string text;
  if (ServerMessage{ServerDeviceOpened{thread, device}}.serialize(text) == json::Error{}) link_.broadcast_text(text);
}

void RemoteHost::device_closed(const std::string& thread, const std::optional<std::string>& device) {
  if (!link_.running()) return;
  std::string text;
  if (ServerMessage{ServerDeviceClosed{thread, device}}.serialize(text) == json::Error{}) link_.broadcast_text(text);
}

// ---- publishing ----

void RemoteHost::publish() { publisher_->publish(); }

ServerState RemoteHost::state() const { return publisher_->state(); }

void RemoteHost::thread_made(Session& thread) {
  if (thread.is_mirror() || !observed_.insert(&thread).second) return;
  connect(&thread, &Session::changed, this, [this, s = &thread] { thread_changed(*s); });
  connect(&thread, &Session::items_updated, this,
          [this, s = &thread](const ItemChanges& changes) { publisher_->items_updated(*s, changes); });
  // A followed thread whose items were still in its file is sent once they are read.
  connect(&thread, &Session::items_loading_changed, this, [this, s = &thread] {
    if (!s->items_loading()) thread_changed(*s);
  });
  connect(&thread, &QObject::destroyed, this, [this, s = &thread] {
    observed_.erase(s);
    publisher_->thread_removed(*s);
    if (link_.running()) state_->state_dirty = true;
  });
  thread_changed(thread);
}

void RemoteHost::observe_new_threads() {
  publisher_->layout_changed();
  const auto threads = workspace_.threads();
  for (Session* s : threads)
    if (!observed_.count(s)) thread_made(*s);
  // A thread that left (deleted, discarded) changes the state before its session goes.
  if (threads.size() != thread_count_ && link_.running()) state_->state_dirty = true;
  thread_count_ = threads.size();
}

void RemoteHost::thread_changed(Session& thread) {
  if (thread.is_mirror()) return;
  publisher_->thread_changed(thread);
  if (!link_.running()) return;
  state_->changed_threads.insert(thread.id);
  state_->state_dirty = true;
}

void RemoteHost::thread_removed(Session& thread) {
  publisher_->thread_removed(thread);
  if (link_.running()) state_->state_dirty = true;
}

}  // namespace qc::remote
