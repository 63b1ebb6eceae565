#include "remote/workspace/remote_workspace.h"

#include "remote/host/host_devices.h"
#include "remote/host/host_link.h"
#include "remote/host/remote_host.h"
#include "remote/workspace/linked_devices.h"
#include "session/session.h"
#include "store/remote_key.h"
#include "store/settings_patch.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc::remote {

namespace {

// How often the host's changes go out to its clients.
constexpr int kPublishIntervalMs = 150;

}  // namespace

// The host side sends through whichever server runs now.
class RemoteWorkspace::Link final : public HostLink {
 public:
  explicit Link(RemoteWorkspace& owner) : owner_(owner) {}
  bool running() const override { return owner_.server_ != nullptr; }
  void send(std::uint64_t client, const ServerMessage& message) override {
    if (owner_.server_) owner_.server_->send(client, message);
  }
  void send_text(std::uint64_t client, std::string text) override {
    if (owner_.server_) owner_.server_->send_text(client, std::move(text));
  }
  void broadcast_text(const std::string& text) override {
    if (!owner_.server_) return;
    for (const ConnectedClient& c : owner_.clients_) owner_.server_->send_text(c.id, text);
  }
  std::shared_ptr<ShellClient> peer(std::uint64_t client) override {
    return owner_.server_ ? shell_client(owner_.server_->peer(client)) : nullptr;
  }

 private:
  RemoteWorkspace& owner_;
};

RemoteWorkspaceServices RemoteWorkspaceServices::defaults(
    std::function<void(const std::function<void(Settings&)>&)> change) {
  RemoteWorkspaceServices s;
  s.remote_settings = [] { return settings_store::remote_settings(); };
  s.store_key = [change](const std::string& key) {
    if (change) change([&key](Settings& settings) { settings.remote_key = key; });
  };
  s.offered_values = [] { return settings_store::values(); };
  s.in_app_notifications = [] { return settings_store::in_app_notifications(); };
  s.machine_name = [] { return local_machine_name(); };
  s.search_text = [] { return std::string(); };
  s.new_key = [] { return new_remote_key(); };
  return s;
}

RemoteWorkspace::RemoteWorkspace(const LinkServices& link, jobs::Jobs& jobs, RemoteWorkspaceServices services,
                                 ui::MirrorTerminals* terminals, QObject* parent)
    : QObject(parent),
      link_(link),
      jobs_(jobs),
      services_(std::move(services)),
      terminals_(terminals),
      host_link_(std::make_unique<Link>(*this)),
      host_devices_(std::make_shared<DeviceStandIn>()),
      linked_devices_(std::make_unique<LinkedDevices>()) {
  publish_timer_.setInterval(kPublishIntervalMs);
  connect(&publish_timer_, &QTimer::timeout, this, [this] {
    if (host_ && server_) host_->publish();
  });
  connect(linked_devices_.get(), &LinkedDevices::changed, this, &RemoteWorkspace::changed);
}

RemoteWorkspace::~RemoteWorkspace() { detach(); }

void RemoteWorkspace::set_host_devices(std::shared_ptr<HostDevices> devices) {
  host_devices_ = devices ? std::move(devices) : std::make_shared<DeviceStandIn>();
}

void RemoteWorkspace::attach(Workspace& workspace) {
  if (workspace_ == &workspace) return;
  detach();
  workspace_ = &workspace;
  RemoteHostServices host_services = RemoteHostServices::defaults();
  if (services_.apply_settings_patch) host_services.apply_settings_patch = services_.apply_settings_patch;
  host_ = std::make_unique<RemoteHost>(workspace, jobs_, *host_link_, host_devices_, std::move(host_services));
  workspace.environments().set_linked_environments(this);
  workspace.environments().set_link_server(this);
  bindings_.push_back(connect(&workspace, &Workspace::settingsChanged, this, &RemoteWorkspace::settings_changed));
  // A mirror the user opens is followed from then on.
  bindings_.push_back(connect(&workspace, &Workspace::changed, this, &RemoteWorkspace::subscribe_active));
  sync_remote();
}

void RemoteWorkspace::detach() {
  publish_timer_.stop();
  for (auto& c : bindings_) QObject::disconnect(c);
  bindings_.clear();
  // The ends go first: their events must not reach a host side or workspace that is going.
  server_.reset();
  server_config_.reset();
  clients_.clear();
  environments_.clear();
  // Nothing will answer the calls still waiting: they fail now, not at their time limit.
  for (auto& [id, link] : device_links_) link->set_welcomed(false);
  device_links_.clear();
  host_.reset();
  if (workspace_) {
    workspace_->environments().set_linked_environments(nullptr);
    workspace_->environments().set_link_server(nullptr);
  }
  workspace_ = nullptr;
}

RemoteEnvironment* RemoteWorkspace::environment_of(const std::string& id) {
  for (RemoteEnvironment& e : environments_)
    if (e.host.id == id) return &e;
  return nullptr;
}

const RemoteEnvironment* RemoteWorkspace::find_environment(const std::string& id) const {
  for (const RemoteEnvironment& e : environments_)
    if (e.host.id == id) return &e;
  return nullptr;
}

std::string RemoteWorkspace::environment_label(const std::string& id) const {
  const RemoteEnvironment* e = find_environment(id);
  return e ? remote::environment_label(e->host) : id;
}

void RemoteWorkspace::send_to_environment(const std::string& id, const ClientMessage& message) const {
  if (const RemoteEnvironment* e = find_environment(id); e && e->client) e->client->send(message);
}

void RemoteWorkspace::list_remote_folders(const std::string& id, const std::string& path) const {
  send_to_environment(id, ClientMessage{ClientListFolders{path}});
}

Settings RemoteWorkspace::project_settings(std::size_t project) const {
  if (!workspace_ || project >= workspace_->projects().size()) return settings_store::snapshot();
  const Project& p = workspace_->projects()[project];
  if (!p.environment) return settings_store::project_settings(p.path);
  const RemoteEnvironment* e = find_environment(*p.environment);
  if (!e || !e->offered_settings) return settings_store::snapshot();
  return settings_for_project(*e->offered_settings, p.path);
}

Session* RemoteWorkspace::find_remote_session(const std::string& environment, const std::string& host_thread) const {
  if (!workspace_) return nullptr;
  for (const Project& p : workspace_->projects()) {
    if (p.environment != environment) continue;
    for (Session* s : p.threads)
      if (s->remote && s->remote->environment == environment && s->remote->thread == host_thread) return s;
  }
  return nullptr;
}

std::vector<LinkedEnvironment> RemoteWorkspace::environments() const {
  std::vector<LinkedEnvironment> out;
  out.reserve(environments_.size());
  for (const RemoteEnvironment& e : environments_)
    out.push_back({e.host.id, remote::environment_label(e.host), e.state == EnvironmentState::Connected,
                   e.offered_settings, e.state == EnvironmentState::Connecting, e.host.address});
  return out;
}

void RemoteWorkspace::send_update_settings(const std::string& id, const SettingsPatch& patch) {
  send_to_environment(id, ClientMessage{ClientUpdateSettings{patch}});
}

void RemoteWorkspace::apply_to_offered(const std::string& id, const SettingsPatch& patch) {
  RemoteEnvironment* e = environment_of(id);
  if (!e || !e->offered_settings) return;
  apply_scoped_patch(*e->offered_settings, patch);
  emit changed();
}

ConnectionsSnapshot RemoteWorkspace::connections_snapshot() const {
  ConnectionsSnapshot snapshot;
  snapshot.clients = clients_;
  for (const RemoteEnvironment& e : environments_) snapshot.environment_states.push_back({e.host.id, e.state, e.state_text});
  snapshot.server_error = server_error_;
  snapshot.serving = server_ != nullptr;
  snapshot.port = server_ ? server_->port() : 0;
  return snapshot;
}

QMetaObject::Connection RemoteWorkspace::follow(const QObject* receiver, std::function<void()> fn) {
  return connect(this, &RemoteWorkspace::changed, receiver, [fn = std::move(fn)] { fn(); });
}

}  // namespace qc::remote
