#include "remote/link_listener.h"

#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include "remote/client_table.h"
#include "remote/device_proxy/device_proxy.h"
#include "remote/link_key.h"
#include "remote/protocol/protocol.h"
#include "remote/tcp_options.h"

namespace qc::remote {

namespace {

constexpr qint64 kPeekBytes = 512;
constexpr const char* kWrongKey = "Wrong key.";
constexpr const char* kWrongProtocol = "This app's version speaks a different protocol; update both devices.";

QString peer_key_of(const QHostAddress& address, quint16 port) {
  return address.toString() + QLatin1Char(':') + QString::number(port);
}

// The usual text of an IPv4 peer: dotted decimal, a colon and the port.
QString address_text(const QTcpSocket& socket) {
  bool ok = false;
  const quint32 v4 = socket.peerAddress().toIPv4Address(&ok);
  const QString host = ok ? QHostAddress(v4).toString() : socket.peerAddress().toString();
  return host + QLatin1Char(':') + QString::number(socket.peerPort());
}

}  // namespace

void EventSink::post(RemoteServerEvent event) const {
  mailbox.post([handler = handler, event = std::move(event)]() mutable { (*handler)(std::move(event)); });
}

// ---- one connection ----

ServerConnection::ServerConnection(Listener& listener, QTcpSocket* socket, std::uint64_t id, QString address)
    : QObject(&listener), listener_(listener), socket_(socket), id_(id), address_(std::move(address)) {
  peer_key_ = peer_key_of(socket->peerAddress(), socket->peerPort());
  socket->setParent(this);
  set_link_socket_options(*socket, listener_.options_.timings);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  // Nothing at all for this long: not even worth a handshake.
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (state_ != State::sniffing) return;
    if (!seen_bytes_) return end();
    to_websocket();
  });
  timer_.start(listener_.options_.timings.first_bytes);
  connect(socket, &QTcpSocket::readyRead, this, &ServerConnection::sniff);
  connect(socket, &QTcpSocket::disconnected, this, [this] {
    if (state_ == State::sniffing) end();
  });
  sniff();
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::sniff() {
  if (state_ != State::sniffing || !socket_) return;
  const QByteArray seen = socket_->peek(kPeekBytes);
  if (seen.isEmpty()) return;
  if (!seen_bytes_) {
    seen_bytes_ = true;
    timer_.start(listener_.options_.timings.sniff);
  }
  using device_proxy::Sniff;
  switch (device_proxy::is_device_hub_request(std::string_view(seen.constData(), static_cast<std::size_t>(seen.size())))) {
    case Sniff::need_more:
      return;
    case Sniff::websocket:
      return to_websocket();
    case Sniff::device:
      break;
  }
  state_ = State::proxied;
  timer_.stop();
  QTcpSocket* socket = socket_;
  disconnect(socket, nullptr, this, nullptr);
  const RemoteServerOptions& o = listener_.options_;
  device_proxy::ProxyOptions options;
  options.key = o.key;
  options.hub = o.local_hub;
  options.head_limit = o.timings.handshake;
  options.wrong_key_pause = o.timings.wrong_key_pause;
  options.close_grace = o.timings.close_grace;
  device_proxy::ProxyHooks hooks;
  // Until its key is checked, a proxied connection counts among the strangers.
  hooks.key_checked = [this] { leave_strangers(); };
  hooks.done = [this] { end(); };
  device_proxy::serve_device_proxy(socket, std::move(options), std::move(hooks))->setParent(this);
}

void ServerConnection::to_websocket() {
  state_ = State::handshaking;
  timer_.stop();
  QTcpSocket* socket = socket_;
  disconnect(socket, nullptr, this, nullptr);
  // The websocket server owns the socket from here; a failed handshake deletes it.
  socket->setParent(nullptr);
  connect(socket, &QObject::destroyed, this, [this] {
    if (state_ == State::handshaking) end();
  });
  // The websocket server's own handshake limit does not cover a socket handed to it.
  disconnect(&timer_, nullptr, this, nullptr);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (state_ != State::handshaking) return;
    if (socket_) {
      socket_->abort();
      socket_->deleteLater();
    }
    end();
  });
  timer_.start(listener_.options_.timings.handshake);
  listener_.upgrading_[peer_key_] = this;
  listener_.ws_.handleConnection(socket);
}

void ServerConnection::upgraded(QWebSocket* ws) {
  listener_.upgrading_.erase(peer_key_);
  if (socket_) disconnect(socket_, &QObject::destroyed, this, nullptr);
  ws_ = ws;
  ws_->setParent(this);
  timer_.stop();
  state_ = State::awaiting_hello;
  const auto small = static_cast<quint64>(listener_.options_.limits.frame_before_welcome);
  ws_->setMaxAllowedIncomingFrameSize(small);
  ws_->setMaxAllowedIncomingMessageSize(small);
  connect(ws_, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
    if (state_ == State::awaiting_hello) hello_frame(&text);
    else if (state_ == State::welcomed) message(text);
  });
  connect(ws_, &QWebSocket::binaryMessageReceived, this, [this] {
    if (state_ == State::awaiting_hello) hello_frame(nullptr);
  });
  connect(ws_, &QWebSocket::bytesWritten, this, [this] {
    if (state_ == State::welcomed) drain();
  });
  connect(ws_, &QWebSocket::disconnected, this, &ServerConnection::end);
  disconnect(&timer_, nullptr, this, nullptr);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (state_ == State::awaiting_hello) hello_frame(nullptr);
  });
  timer_.start(listener_.options_.timings.hello);
}

void ServerConnection::hello_frame(const QString* text) {
  timer_.stop();
  std::optional<ClientHello> hello;
  if (text) {
    const QByteArray bytes = text->toUtf8();
    auto read = parse_client_message(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (read.value)
      if (auto* h = std::get_if<ClientHello>(&read.value->kind)) hello = std::move(*h);
  }
  state_ = State::denying;
  if (hello && hello->protocol != kProtocol) return deny(kWrongProtocol);
  if (hello && same_link_key(hello->key, listener_.options_.key)) return welcome(*hello);
  // A guess costs a second, whatever was wrong with it.
  QTimer::singleShot(listener_.options_.timings.wrong_key_pause, Qt::PreciseTimer, this, [this] { deny(kWrongKey); });
}

void ServerConnection::deny(const char* reason) {
  if (!ws_ || ws_->state() != QAbstractSocket::ConnectedState) return end();
  ws_->sendTextMessage(QString::fromStdString(denied_text(reason)));
  ws_->close();
  ws_->flush();
  disconnect(&timer_, nullptr, this, nullptr);
  connect(&timer_, &QTimer::timeout, this, [this] { ws_->abort(); });
  timer_.start(listener_.options_.timings.close_grace);
}

void ServerConnection::welcome(const ClientHello& hello) {
  if (listener_.welcomed_ >= listener_.options_.limits.max_welcomed) return end();
  ws_->sendTextMessage(QString::fromStdString(welcome_text(listener_.options_.host_name)));
  ws_->flush();
  if (ws_->state() != QAbstractSocket::ConnectedState) return end();
  state_ = State::welcomed;
  ++listener_.welcomed_;
  leave_strangers();
  const auto large = static_cast<quint64>(listener_.options_.limits.message_after_welcome);
  ws_->setMaxAllowedIncomingFrameSize(large);
  ws_->setMaxAllowedIncomingMessageSize(large);
  mailbox_ = std::make_unique<jobs::Mailbox>(this);
  ClientTable::Connection entry;
  entry.wake = [mailbox = *mailbox_, this] { mailbox.post([this] { drain(); }); };
  entry.drop = [mailbox = *mailbox_, this] {
    mailbox.post([this] {
      if (ws_) ws_->abort();
    });
  };
  listener_.table_->enter(id_, std::move(entry));
  listener_.sink_.post({RemoteServerEvent::Connected{id_, hello.name, address_.toStdString()}});
  if (listener_.stopping_) stop();
}

void ServerConnection::drain() {
  if (state_ != State::welcomed || !ws_) return;
  const auto backlog = static_cast<std::size_t>(std::max<qint64>(0, ws_->bytesToWrite()));
  const std::size_t limit = listener_.options_.limits.socket_backlog;
  if (backlog < limit) {
    auto taken = listener_.table_->take(id_, limit - backlog);
    for (const auto& text : taken.texts) ws_->sendTextMessage(QString::fromStdString(text));
    if (!taken.texts.empty()) ws_->flush();
    if (taken.closed && !closing_) {
      closing_ = true;
      ws_->close();
      ws_->flush();
      disconnect(&timer_, nullptr, this, nullptr);
      connect(&timer_, &QTimer::timeout, this, [this] { ws_->abort(); });
      timer_.start(listener_.options_.timings.close_grace);
    }
  }
  listener_.table_->set_backlog(id_, static_cast<std::size_t>(std::max<qint64>(0, ws_->bytesToWrite())));
}

void ServerConnection::message(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  auto read = parse_client_message(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // An unreadable frame after the welcome is dropped; the connection goes on.
  if (read.value) listener_.sink_.post({RemoteServerEvent::Message{id_, std::move(*read.value)}});
}

void ServerConnection::stop() {
  if (state_ == State::welcomed) {
    drain();
    ws_->close();
    ws_->flush();
  }
  end();
}

void ServerConnection::leave_strangers() {
  if (!stranger_) return;
  stranger_ = false;
  --listener_.strangers_;
  const QString host = address_.left(address_.lastIndexOf(QLatin1Char(':')));
  if (auto it = listener_.strangers_by_address_.find(host); it != listener_.strangers_by_address_.end())
    if (--it->second == 0) listener_.strangers_by_address_.erase(it);
}

void ServerConnection::end() {
  if (state_ == State::ended) return;
  const bool was_welcomed = state_ == State::welcomed;
  state_ = State::ended;
  timer_.stop();
  leave_strangers();
  listener_.upgrading_.erase(peer_key_);
  if (was_welcomed) {
    --listener_.welcomed_;
    listener_.table_->forget(id_);
    listener_.sink_.post({RemoteServerEvent::Disconnected{id_}});
  }
  if (ws_) {
    disconnect(ws_, nullptr, this, nullptr);
    ws_->abort();
  }
  deleteLater();
}

// ---- the listener ----

Listener::Listener(const RemoteServerOptions& options, std::shared_ptr<ClientTable> table, EventSink sink)
    : options_(options), table_(std::move(table)), sink_(std::move(sink)),
      ws_(QStringLiteral("quorline-code"), QWebSocketServer::NonSecureMode) {
  ws_.setHandshakeTimeout(options_.timings.handshake);
  connect(&tcp_, &QTcpServer::newConnection, this, &Listener::accept_pending);
  connect(&ws_, &QWebSocketServer::newConnection, this, &Listener::take_upgraded);
}

Listener::~Listener() { shutdown(); }

Result<std::uint16_t> Listener::listen() {
  tcp_.setListenBacklogSize(128);
  if (!tcp_.listen(QHostAddress::AnyIPv4, options_.port)) return Failure(tcp_.errorString().toStdString());
  return tcp_.serverPort();
}

void Listener::accept_pending() {
  while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
    const std::uint64_t id = next_id_++;
    const QString address = address_text(*socket);
    const QString host = address.left(address.lastIndexOf(QLatin1Char(':')));
    const auto& limits = options_.limits;
    if (stopping_ || strangers_ >= limits.max_unwelcomed || welcomed_ >= limits.max_welcomed ||
        strangers_by_address_[host] >= limits.max_unwelcomed_per_address) {
      if (strangers_by_address_[host] == 0) strangers_by_address_.erase(host);
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++strangers_;
    ++strangers_by_address_[host];
    new ServerConnection(*this, socket, id, address);
  }
}

void Listener::take_upgraded() {
  while (QWebSocket* ws = ws_.nextPendingConnection()) {
    auto it = upgrading_.find(peer_key_of(ws->peerAddress(), ws->peerPort()));
    if (it == upgrading_.end()) {
      ws->abort();
      ws->deleteLater();
      continue;
    }
    it->second->upgraded(ws);
  }
}

void Listener::shutdown() {
  if (stopping_) return;
  stopping_ = true;
  tcp_.close();
  // Children are the connections (the servers are members).
  const auto connections = findChildren<ServerConnection*>(Qt::FindDirectChildrenOnly);
  for (ServerConnection* c : connections) c->stop();
  for (ServerConnection* c : connections) delete c;
  upgrading_.clear();
}

// ---- the thread ----

ListenerThread::ListenerThread(RemoteServerOptions options, std::shared_ptr<ClientTable> table, EventSink sink)
    : options_(std::move(options)), table_(std::move(table)), sink_(std::move(sink)) {
  setObjectName(QStringLiteral("remote-listener"));
}

ListenerThread::~ListenerThread() {
  if (listener_) QMetaObject::invokeMethod(listener_, [this] { listener_->shutdown(); }, Qt::BlockingQueuedConnection);
  quit();
  wait();
}

Result<std::uint16_t> ListenerThread::begin() {
  auto ready = ready_.get_future();
  start();
  auto result = ready.get();
  if (!result) wait();
  return result;
}

void ListenerThread::run() {
  Listener listener(options_, table_, sink_);
  auto bound = listener.listen();
  const bool ok = bound.has_value();
  if (ok) listener_ = &listener;
  ready_.set_value(std::move(bound));
  if (!ok) return;
  exec();
  listener.shutdown();
}

}  // namespace qc::remote
