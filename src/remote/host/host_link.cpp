#include "remote/host/host_link.h"

#include "remote/link_services.h"
#include "remote/remote_server.h"

namespace qc::remote {

bool ServerHostLink::running() const { return server_() != nullptr; }

void ServerHostLink::send(std::uint64_t client, const ServerMessage& message) {
  if (RemoteServer* server = server_()) server->send(client, message);
}

void ServerHostLink::send_text(std::uint64_t client, std::string text) {
  if (RemoteServer* server = server_()) server->send_text(client, std::move(text));
}

void ServerHostLink::broadcast_text(const std::string& text) {
  if (RemoteServer* server = server_()) server->broadcast_text(text);
}

std::shared_ptr<ShellClient> ServerHostLink::peer(std::uint64_t client) {
  RemoteServer* server = server_();
  return server ? shell_client(server->peer(client)) : nullptr;
}

}  // namespace qc::remote
