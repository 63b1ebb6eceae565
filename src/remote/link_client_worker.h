#pragma once
// Internal to the link client: the outgoing queue, and the worker that lives on the
// "remote-client" thread, driven by its event loop and timers.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "jobs/mailbox.h"
#include "remote/remote_client.h"

class QWebSocket;

namespace qc::remote {

class ClientOutbox {
 public:
  void push(std::string text);
  std::vector<std::string> take();
  void clear();
  // Set by the worker on its thread: how it is woken when texts arrive.
  void set_wake(std::function<void()> wake);

 private:
  std::mutex mu_;
  std::deque<std::string> texts_;
  std::function<void()> wake_;
  bool wake_pending_ = false;
};

struct ClientEventSink {
  jobs::Mailbox mailbox;
  std::shared_ptr<RemoteClient::EventHandler> handler;
  void post(RemoteClientEvent event) const;
};

class ClientWorker : public QObject {
 public:
  ClientWorker(const RemoteClientOptions& options, std::shared_ptr<ClientOutbox> outbox, ClientEventSink sink);
  ~ClientWorker() override;
  void begin();
  void stop();

 private:
  void attempt();
  void opened();
  void text(const QString& text);
  void ended_by_peer();
  void fail(const std::string& message);
  void drop_socket();
  void drain();

  const RemoteClientOptions options_;
  const QUrl url_;
  std::shared_ptr<ClientOutbox> outbox_;
  ClientEventSink sink_;
  QWebSocket* ws_ = nullptr;
  QTimer answer_;
  QTimer retry_;
  std::chrono::milliseconds delay_;
  std::unique_ptr<jobs::Mailbox> mailbox_;
  std::string last_error_;
  // The websocket layer's own words when it closed the connection over a frame past its limits.
  std::string limit_error_;
  bool handshaken_ = false;
  bool welcomed_ = false;
  bool peer_closed_ = false;
  bool ended_ = false;  // denied or stopped: nothing more happens
};

class ClientThread : public QThread {
 public:
  ClientThread(RemoteClientOptions options, std::shared_ptr<ClientOutbox> outbox, ClientEventSink sink);
  ~ClientThread() override;
  void begin();

 protected:
  void run() override;

 private:
  RemoteClientOptions options_;
  std::shared_ptr<ClientOutbox> outbox_;
  ClientEventSink sink_;
  std::promise<void> ready_;
  ClientWorker* worker_ = nullptr;
};

}  // namespace qc::remote
