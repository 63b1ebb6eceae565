#include "remote/remote_server.h"

#include "remote/client_table.h"
#include "remote/link_listener.h"

namespace qc::remote {

void RemotePeer::send(const ServerMessage& message) const {
  if (auto text = write_message(message)) send_text(std::move(*text));
}

void RemotePeer::send_text(std::string text) const { table_->push(client_, std::move(text)); }

std::size_t RemotePeer::queued_bytes() const { return table_->queued_bytes(client_); }

Result<std::unique_ptr<RemoteServer>> RemoteServer::start(RemoteServerOptions options, QObject* receiver,
                                                          EventHandler on_event) {
  std::unique_ptr<RemoteServer> server(new RemoteServer);
  server->table_ = std::make_shared<ClientTable>(options.limits.max_queued);
  EventSink sink{jobs::Mailbox(receiver), std::make_shared<EventHandler>(std::move(on_event))};
  server->thread_ = std::make_unique<ListenerThread>(std::move(options), server->table_, std::move(sink));
  auto port = server->thread_->begin();
  if (!port) return port.error();
  server->port_ = *port;
  return server;
}

RemoteServer::~RemoteServer() = default;

void RemoteServer::broadcast(const ServerMessage& message) const {
  if (auto text = write_message(message)) table_->push_all(*text);
}

void RemoteServer::broadcast_text(const std::string& text) const { table_->push_all(text); }

void RemoteServer::disconnect(std::uint64_t client) const { table_->remove(client); }

}  // namespace qc::remote
