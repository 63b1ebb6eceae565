// The server's events: a client welcomed, one of its messages, its leaving.
#include <algorithm>

#include "remote/host/remote_host.h"
#include "remote/workspace/remote_workspace.h"
#include "workspace/workspace.h"
#include "workspace/workspace_environments.h"

namespace qc::remote {

void RemoteWorkspace::handle_server_event(RemoteServerEvent&& event) {
  // A stopped server's events still queued are stale.
  if (!server_ || !workspace_) return;
  if (auto* connected = std::get_if<RemoteServerEvent::Connected>(&event.value)) {
    const std::uint64_t id = connected->client;
    server_->send(id, ServerMessage{host_ ? host_->state() : ServerState{}});
    server_->send(id, ServerMessage{ServerSettings{services_.offered_values ? services_.offered_values()
                                                                            : json::Value::object()}});
    clients_.push_back({connected->name, connected->address, id});
    workspace_->environments().add_link_client({id, connected->name});
    if (host_) host_->client_connected(id);
    if (services_.in_app_notifications && services_.in_app_notifications() && workspace_->services().toast)
      workspace_->services().toast({"info", connected->name + " connected.", {}});
    emit changed();
    return;
  }
  if (auto* message = std::get_if<RemoteServerEvent::Message>(&event.value)) {
    if (host_) host_->handle(message->client, std::move(message->message));
    return;
  }
  const std::uint64_t id = std::get<RemoteServerEvent::Disconnected>(event.value).client;
  const auto before = clients_.size();
  std::erase_if(clients_, [id](const ConnectedClient& c) { return c.id == id; });
  if (clients_.size() == before) return;
  workspace_->environments().forget_link_client(id);
  if (host_) host_->client_disconnected(id);
  emit changed();
}

void RemoteWorkspace::disconnect_client(std::uint64_t client) {
  const auto before = clients_.size();
  std::erase_if(clients_, [client](const ConnectedClient& c) { return c.id == client; });
  if (clients_.size() == before) return;
  if (server_) server_->disconnect(client);
  if (workspace_) workspace_->environments().forget_link_client(client);
  if (host_) host_->client_disconnected(client);
  emit changed();
}

}  // namespace qc::remote
