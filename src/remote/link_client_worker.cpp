#include "remote/link_client_worker.h"

#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include <algorithm>

#include "core/report.h"
#include "remote/link_address.h"
#include "remote/tcp_options.h"

namespace qc::remote {

void ClientOutbox::push(std::string text) {
  std::lock_guard lock(mu_);
  texts_.push_back(std::move(text));
  if (!wake_pending_ && wake_) {
    wake_pending_ = true;
    wake_();
  }
}

std::vector<std::string> ClientOutbox::take() {
  std::lock_guard lock(mu_);
  std::vector<std::string> out(std::make_move_iterator(texts_.begin()), std::make_move_iterator(texts_.end()));
  texts_.clear();
  wake_pending_ = false;
  return out;
}

void ClientOutbox::clear() {
  std::lock_guard lock(mu_);
  texts_.clear();
}

void ClientOutbox::set_wake(std::function<void()> wake) {
  std::lock_guard lock(mu_);
  wake_ = std::move(wake);
  wake_pending_ = false;
}

void ClientEventSink::post(RemoteClientEvent event) const {
  mailbox.post([handler = handler, event = std::move(event)]() mutable { (*handler)(std::move(event)); });
}

ClientWorker::ClientWorker(const RemoteClientOptions& options, std::shared_ptr<ClientOutbox> outbox,
                           ClientEventSink sink)
    : options_(options),
      url_(QStringLiteral("ws://") + QString::fromStdString(normalize_link_address(options.address)) +
           QStringLiteral("/")),
      outbox_(std::move(outbox)),
      sink_(std::move(sink)),
      delay_(options.timings.retry_first) {
  answer_.setSingleShot(true);
  retry_.setSingleShot(true);
  // A coarse timer may fire early; the waits are the schedule.
  answer_.setTimerType(Qt::PreciseTimer);
  retry_.setTimerType(Qt::PreciseTimer);
  connect(&answer_, &QTimer::timeout, this, [this] {
    fail(handshaken_ ? "The host didn't answer." : "Interrupted handshake (WouldBlock)");
  });
  connect(&retry_, &QTimer::timeout, this, &ClientWorker::attempt);
}

ClientWorker::~ClientWorker() { outbox_->set_wake({}); }

void ClientWorker::begin() {
  mailbox_ = std::make_unique<jobs::Mailbox>(this);
  outbox_->set_wake([mailbox = *mailbox_, this] { mailbox.post([this] { drain(); }); });
  attempt();
}

void ClientWorker::attempt() {
  if (ended_) return;
  sink_.post({RemoteClientEvent::Connecting{}});
  handshaken_ = welcomed_ = peer_closed_ = false;
  last_error_.clear();
  limit_error_.clear();
  ws_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  const auto small = static_cast<quint64>(options_.limits.frame_before_welcome);
  ws_->setMaxAllowedIncomingFrameSize(small);
  ws_->setMaxAllowedIncomingMessageSize(small);
  connect(ws_, &QWebSocket::connected, this, &ClientWorker::opened);
  connect(ws_, &QWebSocket::textMessageReceived, this, &ClientWorker::text);
  connect(ws_, &QWebSocket::aboutToClose, this, [this] {
    // A frame past the limits is closed by the websocket layer itself, with 1009: that is a read
    // error in its words, not the host closing.
    if (ws_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) limit_error_ = ws_->closeReason().toStdString();
    else peer_closed_ = true;
  });
  connect(ws_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] { last_error_ = ws_->errorString().toStdString(); });
  connect(ws_, &QWebSocket::disconnected, this, &ClientWorker::ended_by_peer);
  answer_.start(options_.timings.answer);
  ws_->open(url_);
}

void ClientWorker::opened() {
  handshaken_ = true;
  // The websocket keeps its TCP socket as a child; it has no other way to reach its options.
  if (auto* socket = ws_->findChild<QTcpSocket*>()) set_link_socket_options(*socket, options_.timings);
  ws_->sendTextMessage(QString::fromStdString(hello_text(options_.key, options_.name)));
  ws_->flush();
}

void ClientWorker::text(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  auto read = parse_server_message(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (welcomed_) {
    if (read.value) sink_.post({RemoteClientEvent::Message{std::move(*read.value)}});
    else report_line("unreadable message from host: " + read.error);
    return;
  }
  if (read.value) {
    if (auto* welcome = std::get_if<ServerWelcome>(&read.value->kind)) {
      answer_.stop();
      welcomed_ = true;
      delay_ = options_.timings.retry_first;
      const auto large = static_cast<quint64>(options_.limits.message_after_welcome);
      ws_->setMaxAllowedIncomingFrameSize(large);
      ws_->setMaxAllowedIncomingMessageSize(large);
      // What was said before the welcome was meant for a connection that is gone.
      outbox_->clear();
      sink_.post({RemoteClientEvent::Connected{std::move(welcome->host)}});
      drain();
      return;
    }
    if (auto* denied = std::get_if<ServerDenied>(&read.value->kind)) {
      ended_ = true;
      drop_socket();
      answer_.stop();
      sink_.post({RemoteClientEvent::Denied{std::move(denied->reason)}});
      return;
    }
  }
  fail("the host answered something unexpected");
}

void ClientWorker::ended_by_peer() {
  if (!ws_) return;
  if (!limit_error_.empty()) return fail(limit_error_);
  if (peer_closed_) return fail("The host closed the connection.");
  fail(last_error_.empty() ? "The connection ended." : last_error_);
}

void ClientWorker::fail(const std::string& message) {
  if (ended_) return;
  answer_.stop();
  const bool was_welcomed = welcomed_;
  if (was_welcomed) ws_->close();
  drop_socket();
  sink_.post({RemoteClientEvent::Failed{message}});
  if (was_welcomed) delay_ = options_.timings.retry_first;
  retry_.start(delay_);
  delay_ = std::min(delay_, options_.timings.retry_cap) * 2;
}

void ClientWorker::drop_socket() {
  if (!ws_) return;
  QWebSocket* ws = ws_;
  ws_ = nullptr;
  welcomed_ = false;
  disconnect(ws, nullptr, this, nullptr);
  ws->abort();
  ws->deleteLater();
}

void ClientWorker::drain() {
  auto texts = outbox_->take();
  if (!welcomed_ || !ws_) return;
  for (const auto& t : texts) ws_->sendTextMessage(QString::fromStdString(t));
  if (!texts.empty()) ws_->flush();
}

void ClientWorker::stop() {
  ended_ = true;
  answer_.stop();
  retry_.stop();
  if (ws_ && welcomed_) {
    ws_->close();
    ws_->flush();
  }
  drop_socket();
}

ClientThread::ClientThread(RemoteClientOptions options, std::shared_ptr<ClientOutbox> outbox, ClientEventSink sink)
    : options_(std::move(options)), outbox_(std::move(outbox)), sink_(std::move(sink)) {
  setObjectName(QStringLiteral("remote-client"));
}

ClientThread::~ClientThread() {
  if (worker_) QMetaObject::invokeMethod(worker_, [this] { worker_->stop(); }, Qt::BlockingQueuedConnection);
  quit();
  wait();
}

void ClientThread::begin() {
  auto ready = ready_.get_future();
  start();
  ready.get();
}

void ClientThread::run() {
  ClientWorker worker(options_, outbox_, sink_);
  worker_ = &worker;
  ready_.set_value();
  worker.begin();
  exec();
  worker.stop();
}

}  // namespace qc::remote
