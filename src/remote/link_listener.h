#pragma once
// Internal to the link server: the "remote-listener" thread, its listening socket and its
// connections, all driven by the thread's event loop and timers.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtWebSockets/QWebSocketServer>

#include <cstdint>
#include <future>
#include <map>
#include <memory>

#include "jobs/mailbox.h"
#include "remote/remote_server.h"

class QTcpSocket;
class QWebSocket;

namespace qc::remote {

class Listener;

// Sends the server's events to the workspace's receiver, in order.
struct EventSink {
  jobs::Mailbox mailbox;
  std::shared_ptr<RemoteServer::EventHandler> handler;
  void post(RemoteServerEvent event) const;
};

class ServerConnection : public QObject {
 public:
  ServerConnection(Listener& listener, QTcpSocket* socket, std::uint64_t id, QString address);
  ~ServerConnection() override;
  QString peer_key() const { return peer_key_; }
  void upgraded(QWebSocket* socket);
  void stop();

 private:
  enum class State { sniffing, proxied, handshaking, awaiting_hello, denying, welcomed, ended };
  void sniff();
  void to_websocket();
  void hello_frame(const QString* text);
  void deny(const char* reason);
  void welcome(const ClientHello& hello);
  void drain();
  void message(const QString& text);
  void leave_strangers();
  void end();

  Listener& listener_;
  QPointer<QTcpSocket> socket_;
  QWebSocket* ws_ = nullptr;
  std::uint64_t id_;
  QString address_;
  QString peer_key_;
  State state_ = State::sniffing;
  bool stranger_ = true;
  bool seen_bytes_ = false;
  bool closing_ = false;
  QTimer timer_;
  std::unique_ptr<jobs::Mailbox> mailbox_;
};

class Listener : public QObject {
 public:
  Listener(const RemoteServerOptions& options, std::shared_ptr<ClientTable> table, EventSink sink);
  ~Listener() override;
  Result<std::uint16_t> listen();
  void shutdown();

 private:
  friend class ServerConnection;
  void accept_pending();
  void take_upgraded();

  const RemoteServerOptions options_;
  std::shared_ptr<ClientTable> table_;
  EventSink sink_;
  QTcpServer tcp_;
  QWebSocketServer ws_;
  std::map<QString, ServerConnection*> upgrading_;  // by the peer's address and port
  std::size_t strangers_ = 0;
  std::map<QString, std::size_t> strangers_by_address_;
  std::size_t welcomed_ = 0;
  std::uint64_t next_id_ = 1;
  bool stopping_ = false;
};

class ListenerThread : public QThread {
 public:
  ListenerThread(RemoteServerOptions options, std::shared_ptr<ClientTable> table, EventSink sink);
  ~ListenerThread() override;
  // Starts the thread and waits until it listens or failed to.
  Result<std::uint16_t> begin();

 protected:
  void run() override;

 private:
  RemoteServerOptions options_;
  std::shared_ptr<ClientTable> table_;
  EventSink sink_;
  std::promise<Result<std::uint16_t>> ready_;
  Listener* listener_ = nullptr;
};

}  // namespace qc::remote
