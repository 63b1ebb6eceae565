#include "remote/remote_client.h"

#include "remote/link_client_worker.h"

namespace qc::remote {

void RemoteClientSender::send(const ClientMessage& message) const {
  if (auto text = write_message(message)) send_text(std::move(*text));
}

void RemoteClientSender::send_text(std::string text) const { outbox_->push(std::move(text)); }

std::unique_ptr<RemoteClient> RemoteClient::connect(RemoteClientOptions options, QObject* receiver,
                                                    EventHandler on_event) {
  std::unique_ptr<RemoteClient> client(new RemoteClient);
  client->outbox_ = std::make_shared<ClientOutbox>();
  ClientEventSink sink{jobs::Mailbox(receiver), std::make_shared<EventHandler>(std::move(on_event))};
  client->thread_ = std::make_unique<ClientThread>(std::move(options), client->outbox_, std::move(sink));
  client->thread_->begin();
  return client;
}

RemoteClient::~RemoteClient() = default;

}  // namespace qc::remote
