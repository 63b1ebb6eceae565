#pragma once
// The host's side of the link inside the workspace: each message of a welcomed client carried out
// on this machine's own projects and threads, and the publish pass that keeps the clients'
// mirrors current. Owned by the workspace's link side, which calls it from its server pump, its
// 150 ms timer and the workspace's thread hooks; everything runs on the UI thread.

#include <QtCore/QObject>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "json/json.h"
#include "remote/protocol/client_message.h"
#include "remote/link_services.h"
#include "remote/protocol/server_message.h"
#include "store/settings_patch.h"

namespace qc {
class Session;
class Workspace;
}  // namespace qc

namespace qc::jobs {
class Jobs;
}

namespace qc::remote {

class HostDevices;
class HostLink;
struct HostState;
class HostPublisher;

struct RemoteHostServices {
  // Where uploads go (its "uploads" folder); none drops them.
  std::function<std::optional<std::filesystem::path>()> data_dir;
  // Where a client's clones and new repositories go; none: the workspace's rule.
  std::function<std::filesystem::path()> add_project_parent;
  // A client's settings patch: written, saved and announced (the link's own settings sync and
  // the `settings` broadcast follow from the announcement). None drops it.
  std::function<void(const SettingsPatch& patch)> apply_settings_patch;
  // A shell for that client's terminal (the link services'); none: the link's peer over
  // RemoteShell::open on the jobs.
  std::function<Result<std::unique_ptr<RemoteShell>>(const ShellRequest& request, std::uint64_t client)> open_shell;

  // The data folder; patches dropped; shells on the jobs.
  static RemoteHostServices defaults();
};

class RemoteHost : public QObject {
  Q_OBJECT

 public:
  // `devices` is shared with the device calls still running on the jobs; none: the stand-in.
  RemoteHost(Workspace& workspace, jobs::Jobs& jobs, HostLink& link, std::shared_ptr<HostDevices> devices,
             RemoteHostServices services = RemoteHostServices::defaults(), QObject* parent = nullptr);
  ~RemoteHost() override;

  // ---- the server pump ----
  void client_connected(std::uint64_t client);
  // One message of a welcomed client, in arrival order. A client's messages after one whose
  // uploads are still being written wait for it.
  void handle(std::uint64_t client, ClientMessage message);
  // Its follows, shells and device watch go.
  void client_disconnected(std::uint64_t client);
  // The server (re)started: the next pass broadcasts the state.
  void server_started();
  // Every client's follows, shells and device watches go.
  void server_stopped();

  // ---- publishing ----
  // One pass: the state when it changed, each followed thread's changed window.
  void publish();
  // What a client gets when it connects.
  ServerState state() const;

  // ---- this machine's device events ----
  // To the clients that made a device call.
  void device_state_changed(const json::Value& state);
  // To every client.
  void device_opened(const std::string& thread, const json::Value& device);
  void device_closed(const std::string& thread, const std::optional<std::string>& device);

  // ---- the workspace's thread hooks ----
  void thread_made(Session& thread);
  void thread_changed(Session& thread);
  void thread_removed(Session& thread);

  // For tests and the connections page.
  const HostState& host_state() const;

 private:
  // Carries out one message now, or starts the job its uploads need (false: later ones wait).
  bool carry_out(std::uint64_t client, ClientMessage& message);
  void finish_after_uploads(std::uint64_t client, ClientMessage message, std::vector<std::filesystem::path> paths);
  void drain(std::uint64_t client);
  void act(std::uint64_t client, const std::string& thread, ThreadAction& action,
           std::vector<std::filesystem::path> paths);
  void create(std::uint64_t client, ClientCreate& create, std::vector<std::filesystem::path> paths);
  void list_folders(std::uint64_t client, ClientListFolders& request);
  void add_project(std::uint64_t client, ClientAddProject& request);
  void terminal_open(std::uint64_t client, const ClientTerminalOpen& request);
  void device(std::uint64_t client, ClientDevice& request);
  void reply(std::uint64_t client, ServerMessage message);
  void subscribe(std::uint64_t client, const std::string& thread);
  void observe_new_threads();

  Workspace& workspace_;
  jobs::Jobs& jobs_;
  HostLink& link_;
  std::shared_ptr<HostDevices> devices_;
  RemoteHostServices services_;
  std::unique_ptr<HostState> state_;
  std::unique_ptr<HostPublisher> publisher_;
  // Per client: the messages behind one whose uploads are being written.
  std::map<std::uint64_t, std::deque<ClientMessage>> waiting_;
  std::unordered_set<const Session*> observed_;
  std::size_t thread_count_ = 0;
  std::set<std::uint64_t> departed_;  // a job finishing for them makes no follow
};

}  // namespace qc::remote
