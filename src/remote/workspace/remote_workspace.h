#pragma once
// The workspace's side of the remote link: this machine's link server kept in line with the
// settings and its clients' messages handed to the host side, and one link client per saved
// remote environment whose host's projects and threads become projects and mirror threads of
// the workspace. One object per workspace, bound to it while it lives; everything runs on the UI
// thread, the link ends' events arriving here through their receivers.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "json/json.h"
#include "remote/environment_device_links.h"
#include "remote/link_services.h"
#include "remote/remote_client.h"
#include "remote/remote_device_link.h"
#include "remote/remote_server.h"
#include "remote/workspace/remote_environment.h"
#include "store/settings_store.h"
#include "workspace/linked_environments.h"
#include "workspace/remote_connections.h"

namespace qc {
class Session;
class Workspace;
}  // namespace qc

namespace qc::jobs {
class Jobs;
}

namespace qc::ui {
class MirrorTerminals;
}

namespace qc::remote {

class HostDevices;
class RemoteHost;
class LinkedDevices;
class MirrorDeviceEvents;

// What the link side reads and writes of the settings and the machine.
struct RemoteWorkspaceServices {
  std::function<settings_store::RemoteSettings()> remote_settings;
  // Stores a link key made for serving (settings.json).
  std::function<void(const std::string& key)> store_key;
  // A client's settings patch, written and announced (its shared and project keys only); none
  // drops it.
  std::function<void(const SettingsPatch& patch)> apply_settings_patch;
  // This machine's offered settings values, in the settings file's key order.
  std::function<json::Value()> offered_values;
  std::function<bool()> in_app_notifications;
  std::function<std::string()> machine_name;
  // The sidebar's search text, for the thread that takes the focus of one that went.
  std::function<std::string()> search_text;
  // A new link key; none when no random source could be read.
  std::function<std::optional<std::string>()> new_key;

  // The settings store's, writing the link key through `change` (the settings service's update).
  static RemoteWorkspaceServices defaults(std::function<void(const std::function<void(Settings&)>&)> change);
};

// The welcomed clients of this machine's server, in connection order.
using ConnectedClients = std::vector<ConnectedClient>;

class RemoteWorkspace final : public QObject,
                              public LinkedEnvironments,
                              public LinkServer,
                              public ConnectionsStatus,
                              public EnvironmentDeviceLinks {
  Q_OBJECT

 public:
  RemoteWorkspace(const LinkServices& link, jobs::Jobs& jobs, RemoteWorkspaceServices services,
                  ui::MirrorTerminals* terminals = nullptr, QObject* parent = nullptr);
  ~RemoteWorkspace() override;

  // Binds to the workspace and brings the link in line with the settings; `detach` drops every
  // end of the link (before the workspace goes).
  void attach(Workspace& workspace);
  void detach();
  Workspace* workspace() const { return workspace_; }
  // Where device events of mirror threads go, and the host's device state is kept.
  void set_device_events(MirrorDeviceEvents* events) { device_events_ = events; }
  LinkedDevices& linked_devices() { return *linked_devices_; }
  // This machine's devices as linked clients use them (the stand-in until set); taken by the
  // host side at the next attach.
  void set_host_devices(std::shared_ptr<HostDevices> devices);
  // This machine's device hub as linked machines' device screens reach it through the link port;
  // taken by the server at its next start.
  void set_local_hub(device_proxy::LocalHub hub) { local_hub_ = std::move(hub); }

  // ---- remote sync ----
  void sync_remote();
  // After a settings change: the link's settings bring the link in line, the offered ones are
  // broadcast to the clients when their values changed.
  void settings_changed(const QStringList& keys);
  void handle_server_event(RemoteServerEvent&& event);

  RemoteServer* server() const { return server_.get(); }
  const std::optional<std::string>& server_error() const { return server_error_; }
  const ConnectedClients& connected_clients() const { return clients_; }
  RemoteHost* host_side() const { return host_.get(); }

  // ---- remote environments ----
  void apply_host_message(const std::string& environment, RemoteClientEvent&& event);
  const std::vector<RemoteEnvironment>& remote_environments() const { return environments_; }
  const RemoteEnvironment* find_environment(const std::string& id) const;
  // The host's name as the user knows it; the id itself for an unknown one.
  std::string environment_label(const std::string& id) const override;
  void send_to_environment(const std::string& id, const ClientMessage& message) const;
  void list_remote_folders(const std::string& id, const std::string& path) const;
  // The settings a project's new threads start from: a linked machine's offered ones with the
  // project's overrides, else this machine's.
  Settings project_settings(std::size_t project) const;
  // The mirror thread bound to that host thread, none when there is none.
  Session* find_remote_session(const std::string& environment, const std::string& host_thread) const;
  // A new thread in a linked machine's project, not made on the host until its first message;
  // focused. None for a project that is not a linked machine's or whose environment is gone.
  Session* new_remote_thread(std::size_t project);

  // ---- terminals and devices ----
  // Made on first use with the saved host's address and key for the device screens, and kept
  // until the environment goes.
  std::shared_ptr<RemoteDeviceLink> device_link(const std::string& environment) override;

  // ---- LinkedEnvironments ----
  std::vector<LinkedEnvironment> environments() const override;
  void send_update_settings(const std::string& id, const SettingsPatch& patch) override;
  void apply_to_offered(const std::string& id, const SettingsPatch& patch) override;
  void list_folders(const std::string& id, const std::string& path) override { list_remote_folders(id, path); }
  std::optional<RemoteThreadLink> draft_link(const std::string& id) override;
  void add_project(const std::string& id, const ProjectSource& source) override {
    send_to_environment(id, ClientMessage{ClientAddProject{source}});
  }
  // ---- LinkServer ----
  void disconnect(std::uint64_t client) override { disconnect_client(client); }
  // ---- ConnectionsStatus ----
  ConnectionsSnapshot connections_snapshot() const override;
  void disconnect_client(std::uint64_t client) override;
  QMetaObject::Connection follow(const QObject* receiver, std::function<void()> fn) override;

 signals:
  void changed();

 private:
  struct ServerConfig {
    std::uint16_t port = 0;
    std::string key;
    bool operator==(const ServerConfig&) const = default;
  };
  class Link;  // the host side's handle on the server

  void sync_server(settings_store::RemoteSettings& settings);
  void sync_environments(const std::vector<qc::RemoteHost>& hosts);
  void connect_environment(const qc::RemoteHost& host);
  void stop_server();
  void drop_environment(const std::string& id);
  // The thread that takes the focus after the active one went with its host.
  void refocus();
  std::vector<Session*> matching_threads() const;

  // host_messages.cpp
  void apply_state(const std::string& environment, ServerState&& state);
  void apply_connection(const std::string& environment, EnvironmentState state, std::string text);
  void apply_settings(const std::string& environment, const ServerSettings& settings);
  void apply_project_added(const std::string& environment, const ServerProjectAdded& added);
  void apply_folders(const std::string& environment, const ServerFolders& folders);
  // remote_terminals_devices.cpp
  void apply_terminal_output(const std::string& environment, const ServerTerminalOutput& output);
  void apply_terminal_exited(const std::string& environment, const ServerTerminalExited& exited);
  void apply_device_state(const std::string& environment, const ServerDeviceState& state);
  void apply_device_reply(const std::string& environment, const ServerDeviceReply& reply);
  void apply_device_opened(const std::string& environment, const ServerDeviceOpened& opened);
  void apply_device_closed(const std::string& environment, const ServerDeviceClosed& closed);
  // The focused mirror is followed from now on.
  void subscribe_active();
  RemoteEnvironment* environment_of(const std::string& id);

  const LinkServices& link_;
  jobs::Jobs& jobs_;
  RemoteWorkspaceServices services_;
  ui::MirrorTerminals* terminals_;
  Workspace* workspace_ = nullptr;  // bound by attach, until detach
  std::vector<QMetaObject::Connection> bindings_;

  std::unique_ptr<RemoteServer> server_;
  std::optional<ServerConfig> server_config_;
  std::optional<std::string> server_error_;
  device_proxy::LocalHub local_hub_;
  ConnectedClients clients_;
  std::string last_settings_broadcast_;
  std::unique_ptr<Link> host_link_;
  std::shared_ptr<HostDevices> host_devices_;
  std::unique_ptr<RemoteHost> host_;
  QTimer publish_timer_;

  std::vector<RemoteEnvironment> environments_;
  std::unordered_map<std::string, std::shared_ptr<RemoteDeviceLink>> device_links_;
  std::unique_ptr<LinkedDevices> linked_devices_;
  MirrorDeviceEvents* device_events_ = nullptr;
};

}  // namespace qc::remote
