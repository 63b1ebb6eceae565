#include "remote/device_proxy_stand_in.h"

#include <QtNetwork/QTcpSocket>

#include <cctype>

#include "remote/link_key.h"

namespace qc::remote {

namespace {

constexpr std::size_t kSniffBytes = 512;
constexpr qsizetype kHeadLimit = 16 << 10;

bool is_header_space(char c) { return c == ' ' || c == '\t'; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

Sniff sniff_request(std::string_view peeked) {
  const auto end = peeked.find("\r\n");
  if (end == std::string_view::npos) return peeked.size() >= kSniffBytes ? Sniff::websocket : Sniff::need_more;
  std::string_view line = peeked.substr(0, end);
  // The second word of the request line is the target.
  while (!line.empty() && is_header_space(line.front())) line.remove_prefix(1);
  while (!line.empty() && !is_header_space(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_header_space(line.front())) line.remove_prefix(1);
  return line.starts_with("/device-hub/") ? Sniff::device : Sniff::websocket;
}

std::optional<std::string> bearer_token(std::string_view head) {
  std::optional<std::string> token;
  std::size_t at = head.find("\r\n");  // past the request line
  while (at != std::string_view::npos) {
    at += 2;
    const auto stop = head.find("\r\n", at);
    const std::string_view line = head.substr(at, stop == std::string_view::npos ? std::string_view::npos : stop - at);
    if (line.empty()) break;
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && same_name(line.substr(0, colon), "authorization")) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && is_header_space(value.front())) value.remove_prefix(1);
      while (!value.empty() && is_header_space(value.back())) value.remove_suffix(1);
      // Two of them is no answer at all.
      if (token) return std::nullopt;
      token = value.starts_with("Bearer ") ? std::string(value.substr(7)) : std::string();
    }
    at = stop;
  }
  return token;
}

DeviceProxyStandIn::DeviceProxyStandIn(QTcpSocket* socket, std::string key, const LinkTimings& timings, Hooks hooks)
    : socket_(socket), key_(std::move(key)), timings_(timings), hooks_(std::move(hooks)) {
  socket_->setParent(this);
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, [this] { socket_->abort(); });
  deadline_.start(timings_.handshake);
  connect(socket_, &QTcpSocket::readyRead, this, &DeviceProxyStandIn::read_head);
  connect(socket_, &QTcpSocket::disconnected, this, &DeviceProxyStandIn::finish);
  read_head();
}

void DeviceProxyStandIn::read_head() {
  if (answered_) {
    socket_->readAll();
    return;
  }
  const QByteArray seen = socket_->peek(kHeadLimit);
  const auto end = seen.indexOf("\r\n\r\n");
  if (end < 0) {
    if (seen.size() >= kHeadLimit) socket_->abort();
    return;
  }
  answered_ = true;
  const auto token = bearer_token(std::string_view(seen.constData(), static_cast<std::size_t>(end + 2)));
  socket_->read(end + 4);
  if (token && same_link_key(*token, key_)) {
    if (hooks_.key_checked) hooks_.key_checked();
    answer("503 Service Unavailable");
    return;
  }
  deadline_.stop();
  QTimer::singleShot(timings_.wrong_key_pause, Qt::PreciseTimer, this, [this] { answer("401 Unauthorized"); });
}

void DeviceProxyStandIn::answer(const char* status) {
  if (socket_->state() != QAbstractSocket::ConnectedState) return finish();
  const QByteArray reply = QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  socket_->write(reply);
  socket_->disconnectFromHost();  // after the reply is written
  deadline_.start(timings_.close_grace);
}

void DeviceProxyStandIn::finish() {
  if (finished_) return;
  finished_ = true;
  deadline_.stop();
  if (hooks_.done) hooks_.done();
  deleteLater();
}

}  // namespace qc::remote
