#pragma once
// The host's link server: one "remote-listener" thread with an event loop holds the listening
// socket on 0.0.0.0 and every connection (no thread per connection). A connection is sniffed
// for a device request, else upgraded to a websocket; its first frame must be a hello with the
// link key. Welcomed clients get an outgoing queue; their messages reach the workspace as
// events on the receiver's thread, in order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "core/result.h"
#include "remote/device_proxy/local_hub.h"
#include "remote/link_codec.h"
#include "remote/link_timings.h"

class QObject;

namespace qc::remote {

class ClientTable;
class ListenerThread;

struct RemoteServerEvent {
  struct Connected {
    std::uint64_t client = 0;
    std::string name;     // the hello's
    std::string address;  // "a.b.c.d:port"
  };
  struct Message {
    std::uint64_t client = 0;
    ClientMessage message;
  };
  struct Disconnected {
    std::uint64_t client = 0;
  };
  std::variant<Connected, Message, Disconnected> value;
};

// One client of a server; copied freely. Sending after the client has gone does nothing.
class RemotePeer {
 public:
  RemotePeer(std::shared_ptr<ClientTable> table, std::uint64_t client) : table_(std::move(table)), client_(client) {}
  std::uint64_t client() const { return client_; }
  // Serialises here and queues the text for this client; never waits for the network. A
  // message that cannot be written, or a client that is gone, makes it vanish.
  void send(const ServerMessage& message) const;
  void send_text(std::string text) const;
  // What waits to be written to this client (a producer may hold back while it is large).
  std::size_t queued_bytes() const;

 private:
  std::shared_ptr<ClientTable> table_;
  std::uint64_t client_;
};

struct RemoteServerOptions {
  std::uint16_t port = 0;  // 0: the system picks one (tests)
  std::string key;
  std::string host_name;
  LinkTimings timings = {};
  LinkLimits limits = {};
  // Where the device proxy sends a linked machine's device streams; without it they get 503.
  device_proxy::LocalHub local_hub;
};

class RemoteServer {
 public:
  using EventHandler = std::function<void(RemoteServerEvent&&)>;

  // Binds and starts the listener; events reach on_event on the receiver's thread, and not
  // once the receiver is gone. The failure is the system's text; the caller words it.
  static Result<std::unique_ptr<RemoteServer>> start(RemoteServerOptions options, QObject* receiver,
                                                     EventHandler on_event);
  // Stops: the port is free when this returns; welcomed clients get a close frame.
  ~RemoteServer();
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  std::uint16_t port() const { return port_; }
  RemotePeer peer(std::uint64_t client) const { return RemotePeer(table_, client); }
  void send(std::uint64_t client, const ServerMessage& message) const { peer(client).send(message); }
  void send_text(std::uint64_t client, std::string text) const { peer(client).send_text(std::move(text)); }
  // Serialised once for every welcomed client.
  void broadcast(const ServerMessage& message) const;
  // The same for a message already written (the host's state, put together from kept texts).
  void broadcast_text(const std::string& text) const;
  // Ends a client's connection once what is queued for it is written.
  void disconnect(std::uint64_t client) const;

 private:
  RemoteServer() = default;
  std::shared_ptr<ClientTable> table_;
  std::unique_ptr<ListenerThread> thread_;
  std::uint16_t port_ = 0;
};

}  // namespace qc::remote
