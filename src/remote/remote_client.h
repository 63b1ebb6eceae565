#pragma once
// The connection to one linked host: one "remote-client" thread with an event loop and a
// websocket. It says hello with the link key, relays both ways once welcomed, and tries again
// after every failure (waiting 2, 4, 8, 16, then 30 s) until it is dropped or denied.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "remote/link_codec.h"
#include "remote/link_timings.h"

class QObject;

namespace qc::remote {

class ClientOutbox;
class ClientThread;

struct RemoteClientEvent {
  struct Connecting {};
  struct Connected {
    std::string host;
  };
  struct Failed {
    std::string message;
  };
  struct Denied {
    std::string reason;
  };
  struct Message {
    ServerMessage message;
  };
  std::variant<Connecting, Connected, Failed, Denied, Message> value;
};

struct RemoteClientOptions {
  std::string address;  // as saved; normalised here
  std::string key;
  std::string name;     // this machine's
  LinkTimings timings = {};
  LinkLimits limits = {};
};

// The client's outgoing queue, for whoever sends besides its owner (device calls); copied
// freely. Sending never blocks; texts queued while not welcomed are dropped at the welcome.
class RemoteClientSender {
 public:
  explicit RemoteClientSender(std::shared_ptr<ClientOutbox> outbox) : outbox_(std::move(outbox)) {}
  void send(const ClientMessage& message) const;
  void send_text(std::string text) const;

 private:
  std::shared_ptr<ClientOutbox> outbox_;
};

class RemoteClient {
 public:
  using EventHandler = std::function<void(RemoteClientEvent&&)>;

  // Starts the thread; events reach on_event on the receiver's thread, and not once the
  // receiver is gone. Never fails.
  static std::unique_ptr<RemoteClient> connect(RemoteClientOptions options, QObject* receiver, EventHandler on_event);
  // Stops at once, without another event: a welcomed connection gets a close frame.
  ~RemoteClient();
  RemoteClient(const RemoteClient&) = delete;
  RemoteClient& operator=(const RemoteClient&) = delete;

  void send(const ClientMessage& message) const { sender().send(message); }
  void send_text(std::string text) const { sender().send_text(std::move(text)); }
  RemoteClientSender sender() const { return RemoteClientSender(outbox_); }

 private:
  RemoteClient() = default;
  std::shared_ptr<ClientOutbox> outbox_;
  std::unique_ptr<ClientThread> thread_;
};

}  // namespace qc::remote
