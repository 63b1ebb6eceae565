#include "remote/device_proxy/device_proxy.h"

#include <QtNetwork/QTcpSocket>

#include "jobs/jobs.h"
#include "remote/device_proxy/hub_relay.h"

namespace qc::device_proxy {

void write_plain_reply(QTcpSocket& socket, std::string_view status) {
  const std::string reply = plain_reply(status);
  socket.write(reply.data(), static_cast<qint64>(reply.size()));
  socket.disconnectFromHost();  // once the reply is written
}

DeviceProxy* serve_device_proxy(QTcpSocket* socket, ProxyOptions options, ProxyHooks hooks) {
  return new DeviceProxy(socket, std::move(options), std::move(hooks));
}

DeviceProxy::DeviceProxy(QTcpSocket* socket, ProxyOptions options, ProxyHooks hooks)
    : socket_(socket), options_(std::move(options)), hooks_(std::move(hooks)) {
  socket_->setParent(this);
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    // The head took too long, the hub did not take the connection, or the peer did not take
    // the reply.
    if (head_read_ && !answered_ && !relay_) return answer(kBadGateway);
    finish();
  });
  deadline_.start(options_.head_limit);
  connect(socket_, &QTcpSocket::readyRead, this, &DeviceProxy::read_head);
  connect(socket_, &QTcpSocket::disconnected, this, &DeviceProxy::finish);
  read_head();
}

DeviceProxy::~DeviceProxy() {
  {
    std::lock_guard lock(lookup_->mu);
    lookup_->proxy = nullptr;
  }
  delete relay_;
  if (hub_) disconnect(hub_, nullptr, this, nullptr);
  disconnect(socket_, nullptr, this, nullptr);
}

void DeviceProxy::read_head() {
  if (head_read_) {
    // Nothing the peer sends before the relay runs is passed on.
    if (!relay_) socket_->readAll();
    return;
  }
  const QByteArray seen = socket_->peek(static_cast<qint64>(kHeadLimit));
  const auto end = seen.indexOf("\r\n\r\n");
  if (end < 0) {
    if (seen.size() >= static_cast<qsizetype>(kHeadLimit)) finish();
    return;
  }
  head_read_ = true;
  deadline_.stop();
  const QByteArray head = socket_->read(end + 4);
  Verdict verdict = check_proxy_request(std::string_view(head.constData(), static_cast<std::size_t>(head.size())), options_.key);
  if (verdict.kind == Verdict::Kind::unauthorized) {
    // A guess costs a second, whatever was wrong with it.
    QTimer::singleShot(options_.wrong_key_pause, Qt::PreciseTimer, this, [this] { answer(kUnauthorized); });
    return;
  }
  if (hooks_.key_checked) hooks_.key_checked();
  if (verdict.kind == Verdict::Kind::forbidden) return answer(kForbidden);
  verdict_ = std::move(verdict);
  if (!options_.hub.url || !options_.hub.jobs) return answer(kUnavailable);
  // Finding the hub may install and start the device tools: never on this thread.
  {
    std::lock_guard lock(lookup_->mu);
    lookup_->proxy = this;
  }
  options_.hub.jobs->run_long("device-proxy-hub", [lookup = lookup_, find = options_.hub.url] {
    std::optional<std::string> url = find();
    std::lock_guard lock(lookup->mu);
    if (lookup->proxy)
      QMetaObject::invokeMethod(lookup->proxy, [proxy = lookup->proxy, url] { proxy->hub_found(url); },
                                Qt::QueuedConnection);
  });
}

void DeviceProxy::hub_found(const std::optional<std::string>& url) {
  if (finished_) return;
  if (!url) return answer(kUnavailable);
  hub_host_ = hub_host_of(*url);
  const auto colon = hub_host_.rfind(':');
  bool ok = colon != std::string::npos;
  const quint16 port = ok ? QString::fromStdString(hub_host_.substr(colon + 1)).toUShort(&ok) : 0;
  if (!ok || port == 0) return answer(kBadGateway);
  hub_ = new QTcpSocket(this);
  connect(hub_, &QTcpSocket::connected, this, &DeviceProxy::hub_connected);
  connect(hub_, &QTcpSocket::errorOccurred, this, [this] {
    if (!relay_) answer(kBadGateway);
  });
  deadline_.start(options_.hub_connect);
  hub_->connectToHost(QString::fromStdString(hub_host_.substr(0, colon)), port);
}

void DeviceProxy::hub_connected() {
  if (finished_ || answered_) return;
  deadline_.stop();
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  hub_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  const std::string head = hub_request_head(verdict_, hub_host_);
  if (hub_->write(head.data(), static_cast<qint64>(head.size())) != static_cast<qint64>(head.size()))
    return answer(kBadGateway);
  disconnect(hub_, nullptr, this, nullptr);
  relay_ = new HubRelay(
      socket_, hub_, verdict_.request.upgrade, options_.close_grace, [this] { finish(); },
      [this] {
        // The hub closed without a word: as good as not reached.
        relay_->deleteLater();
        relay_ = nullptr;
        answer(kBadGateway);
      },
      this);
  relay_->start();
}

void DeviceProxy::answer(std::string_view status) {
  if (answered_ || finished_) return;
  answered_ = true;
  if (hub_) hub_->abort();
  if (socket_->state() != QAbstractSocket::ConnectedState) return finish();
  write_plain_reply(*socket_, status);
  if (socket_->state() == QAbstractSocket::UnconnectedState) return finish();
  deadline_.start(options_.close_grace);
}

void DeviceProxy::finish() {
  if (finished_) return;
  finished_ = true;
  deadline_.stop();
  if (hub_) {
    disconnect(hub_, nullptr, this, nullptr);
    hub_->abort();
  }
  disconnect(socket_, nullptr, this, nullptr);
  socket_->abort();
  if (hooks_.done) hooks_.done();
  else deleteLater();
}

}  // namespace qc::device_proxy
