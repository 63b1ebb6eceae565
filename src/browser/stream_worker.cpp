#include "browser/stream_worker.h"

#include <QtCore/QMetaObject>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkProxy>
#include <QtWebSockets/QWebSocket>

#include "browser/browser_tool.h"
#include "browser/stream_message.h"

namespace qc::browser {

StreamWorker::StreamWorker(std::string session, std::shared_ptr<StreamShared> shared, EventSender events,
                           StreamConfig config)
    : session_(std::move(session)), shared_(std::move(shared)), events_(std::move(events)),
      config_(std::move(config)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &StreamWorker::step);
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, &StreamWorker::connect_failed);
}

StreamWorker::~StreamWorker() { close_socket(false); }

bool StreamWorker::must_end() const { return shared_->stop.load() || events_->closed(); }

void StreamWorker::wake() {
  shared_->woken();
  if (must_end()) return finish();
  const bool active = shared_->active.load();
  switch (phase_) {
    case Phase::Connected:
      if (!active) return leave_connection();
      flush_input();
      break;
    case Phase::Connecting:
      // Input waits for the connection.
      if (!active) {
        deadline_.stop();
        close_socket(false);
        step();
      }
      break;
    case Phase::Inactive:
      shared_->take_input();
      if (active) {
        timer_.stop();
        step();
      }
      break;
    case Phase::Unreachable: shared_->take_input(); break;
    case Phase::Backoff:
      // Input waits for the next connection, which waits out its pause.
      if (!active) {
        timer_.stop();
        step();
      }
      break;
  }
}

void StreamWorker::finish() {
  timer_.stop();
  deadline_.stop();
  close_socket(phase_ == Phase::Connected);
  emit finished();
}

// The top of the loop.
void StreamWorker::step() {
  if (must_end()) return finish();
  if (!shared_->active.load()) {
    shared_->take_input();
    phase_ = Phase::Inactive;
    timer_.start(config_.inactive_poll);
    return;
  }
  std::optional<std::uint16_t> port;
  if (browser_daemon_alive(config_.socket_dir, session_)) port = browser_stream_port(config_.socket_dir, session_);
  if (!port) {
    if (!reported_) events_->send({BrowserEvent::Kind::Disconnected, false, {}});
    shared_->take_input();
    reported_ = true;
    phase_ = Phase::Unreachable;
    timer_.start(config_.retry);
    return;
  }
  phase_ = Phase::Connecting;
  socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket_->setProxy(QNetworkProxy::NoProxy);
  socket_->setMaxAllowedIncomingFrameSize(kMaxStreamMessageBytes);
  socket_->setMaxAllowedIncomingMessageSize(kMaxStreamMessageBytes);
  connect(socket_, &QWebSocket::connected, this, &StreamWorker::on_connected);
  connect(socket_, &QWebSocket::disconnected, this, &StreamWorker::on_lost);
  connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &StreamWorker::on_lost);
  connect(socket_, &QWebSocket::textMessageReceived, this, &StreamWorker::on_text);
  deadline_.start(config_.connect_limit);
  socket_->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/?maxFps=30").arg(*port)));
}

void StreamWorker::on_connected() {
  deadline_.stop();
  phase_ = Phase::Connected;
  if (must_end()) return finish();
  if (!shared_->active.load()) return leave_connection();
  flush_input();
}

// The socket closed or failed.
void StreamWorker::on_lost() {
  if (phase_ == Phase::Connecting) return connect_failed();
  if (phase_ != Phase::Connected) return;
  close_socket(false);
  reported_ = false;
  // At once after a first loss (a daemon that closed the socket is asked again without a pause),
  // then later each time: one that accepts and drops every connection is not asked thousands of
  // times a second.
  const auto pause = losses_ == 0 ? std::chrono::milliseconds(0)
                                  : std::min(config_.lost_backoff * (std::int64_t{1} << std::min(losses_ - 1, 20)),
                                             config_.lost_backoff_cap);
  ++losses_;
  phase_ = Phase::Backoff;
  timer_.start(pause);
}

// A failed connect or handshake: a quiet retry, the input kept for the next connection.
void StreamWorker::connect_failed() {
  deadline_.stop();
  close_socket(false);
  if (must_end()) return finish();
  phase_ = Phase::Unreachable;
  timer_.start(config_.retry);
}

void StreamWorker::leave_connection() {
  close_socket(true);
  reported_ = false;
  phase_ = Phase::Inactive;
  QMetaObject::invokeMethod(this, &StreamWorker::step, Qt::QueuedConnection);
}

void StreamWorker::close_socket(bool polite) {
  QWebSocket* s = socket_;
  if (!s) return;
  socket_ = nullptr;
  s->disconnect(this);
  if (polite) {
    s->close();
    s->flush();
  }
  s->abort();
  s->deleteLater();
}

void StreamWorker::flush_input() {
  if (!socket_ || phase_ != Phase::Connected) return;
  for (std::string& text : shared_->take_input()) {
    socket_->sendTextMessage(QString::fromStdString(text));
    if (socket_->state() != QAbstractSocket::ConnectedState) return leave_connection();
  }
  socket_->flush();
}

void StreamWorker::on_text(const QString& message) {
  const QByteArray utf8 = message.toUtf8();
  if (auto m = parse_stream_message(std::string_view(utf8.constData(), std::size_t(utf8.size())))) handle(*m);
  if (must_end()) return finish();
  if (!shared_->active.load() && phase_ == Phase::Connected) leave_connection();
}

void StreamWorker::handle(StreamMessage& m) {
  switch (m.kind) {
    case StreamMessage::Kind::Frame: {
      auto frame = decode_frame(decoder_, m, serial_ + 1);
      if (!frame) return;
      ++serial_;
      losses_ = 0;
      if (hand_over(*shared_, std::move(*frame))) events_->send({BrowserEvent::Kind::FrameReady, false, {}});
      break;
    }
    case StreamMessage::Kind::Url: events_->send({BrowserEvent::Kind::Url, false, std::move(m.text)}); break;
    case StreamMessage::Kind::Status: events_->send({BrowserEvent::Kind::Status, m.connected, {}}); break;
    case StreamMessage::Kind::Command:
      if (!shared_->pending_commands.take_echo(m.text))
        events_->send({BrowserEvent::Kind::Command, false, std::move(m.text)});
      break;
    case StreamMessage::Kind::Other: break;
  }
}

}  // namespace qc::browser
