// Keeping the server and the environments in line with the settings.
#include <algorithm>

#include "remote/host/remote_host.h"
#include "remote/workspace/linked_devices.h"
#include "remote/workspace/remote_workspace.h"
#include "session/session.h"
#include "store/settings_patch.h"
#include "text/ascii_case.h"
#include "text/white_space.h"
#include "ui/terminal/remote/mirror_terminals.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc::remote {

namespace {

const QStringList kLinkKeys{QStringLiteral("remote_server"), QStringLiteral("remote_port"),
                            QStringLiteral("remote_key"), QStringLiteral("remotes")};

}  // namespace

void RemoteWorkspace::sync_remote() {
  if (!workspace_) return;
  settings_store::RemoteSettings settings = services_.remote_settings();
  sync_server(settings);
  sync_environments(settings.remotes);
  emit changed();
}

void RemoteWorkspace::sync_server(settings_store::RemoteSettings& settings) {
  if (settings.remote_server && settings.remote_key.empty()) {
    // Serving needs a key; none is made while serving is off. No random source, no key: the
    // server stays off rather than run on a guessable one.
    std::optional<std::string> key = services_.new_key ? services_.new_key() : std::nullopt;
    if (!key) {
      stop_server();
      server_config_.reset();
      server_error_ = "Couldn't make a link key: no random source could be read.";
      return;
    }
    settings.remote_key = *key;
    if (services_.store_key) services_.store_key(*key);
  }
  std::optional<ServerConfig> wanted;
  if (settings.remote_server) wanted = ServerConfig{settings.remote_port, settings.remote_key};
  if (wanted == server_config_ && (wanted || !server_error_)) return;
  stop_server();
  server_error_.reset();
  server_config_ = wanted;
  if (!wanted) return;
  auto started = link_.start_server(wanted->port, wanted->key, services_.machine_name(), this,
                                    [this](RemoteServerEvent&& event) { handle_server_event(std::move(event)); },
                                    local_hub_);
  if (!started) {
    server_error_ = "Couldn't listen on port " + std::to_string(wanted->port) + ": " + started.error().text();
    return;
  }
  server_ = std::move(*started);
  last_settings_broadcast_.clear();
  if (host_) host_->server_started();
  publish_timer_.start();
}

void RemoteWorkspace::stop_server() {
  publish_timer_.stop();
  const bool had = server_ != nullptr;
  server_.reset();
  for (const ConnectedClient& c : clients_)
    if (workspace_) workspace_->environments().forget_link_client(c.id);
  clients_.clear();
  if (had && host_) host_->server_stopped();
}

void RemoteWorkspace::sync_environments(const std::vector<qc::RemoteHost>& hosts) {
  std::vector<const qc::RemoteHost*> wanted;
  for (const qc::RemoteHost& h : hosts)
    if (h.enabled && !text::is_blank(h.address)) wanted.push_back(&h);
  std::vector<std::string> dropped;
  for (const RemoteEnvironment& e : environments_)
    if (std::none_of(wanted.begin(), wanted.end(), [&](const qc::RemoteHost* h) { return *h == e.host; }))
      dropped.push_back(e.host.id);
  for (const std::string& id : dropped) drop_environment(id);
  for (const qc::RemoteHost* h : wanted)
    if (!find_environment(h->id)) connect_environment(*h);
}

void RemoteWorkspace::drop_environment(const std::string& id) {
  if (terminals_) terminals_->forget(id);
  if (auto it = device_links_.find(id); it != device_links_.end()) {
    it->second->set_welcomed(false);  // its waiting calls fail now
    device_links_.erase(it);
  }
  linked_devices_->remove(id);
  // Its client stops here, without another event.
  std::erase_if(environments_, [&](const RemoteEnvironment& e) { return e.host.id == id; });
  if (!workspace_) return;
  Session* active = workspace_->active();
  const bool active_goes = active && active->remote && active->remote->environment == id;
  workspace_->remove_environment_projects(id);
  if (active_goes) refocus();
}

void RemoteWorkspace::connect_environment(const qc::RemoteHost& host) {
  RemoteEnvironment e;
  e.host = host;
  e.client = link_.connect(host.address, host.key, services_.machine_name(), this,
                           [this, id = host.id](RemoteClientEvent&& event) { apply_host_message(id, std::move(event)); });
  e.link = std::make_shared<ClientMirrorLink>(remote::environment_label(host), e.client->sender());
  environments_.push_back(std::move(e));
}

std::vector<Session*> RemoteWorkspace::matching_threads() const {
  std::vector<Session*> out;
  if (!workspace_) return out;
  const std::string search = text::ascii_lower(std::string(text::trim(services_.search_text())));
  for (const Project& p : workspace_->projects()) {
    const std::string project_name = text::ascii_lower(p.name);
    for (Session* s : p.threads) {
      if (s->delegation) continue;
      if (!search.empty() && text::ascii_lower(s->title).find(search) == std::string::npos &&
          project_name.find(search) == std::string::npos)
        continue;
      out.push_back(s);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Session* a, const Session* b) { return a->updated > b->updated; });
  return out;
}

void RemoteWorkspace::refocus() {
  const std::vector<Session*> matching = matching_threads();
  if (matching.empty()) {
    workspace_->focus_thread(0, nullptr);
    return;
  }
  if (auto project = workspace_->project_of(matching.front())) workspace_->focus_thread(*project, matching.front());
}

void RemoteWorkspace::settings_changed(const QStringList& keys) {
  if (std::any_of(keys.begin(), keys.end(), [](const QString& k) { return kLinkKeys.contains(k); })) sync_remote();
  const bool offered = std::any_of(keys.begin(), keys.end(), [](const QString& k) {
    const std::string key = k.toStdString();
    return is_environment_setting(key) || key == "project_overrides";
  });
  if (!server_ || !offered || !services_.offered_values) return;
  ServerSettings message{services_.offered_values()};
  std::string text = message.values.dump();
  if (text == last_settings_broadcast_) return;
  last_settings_broadcast_ = std::move(text);
  server_->broadcast(ServerMessage{std::move(message)});
}

}  // namespace qc::remote
