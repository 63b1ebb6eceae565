#include "remote/device_proxy/hub_relay.h"

#include <QtNetwork/QTcpSocket>

#include "remote/device_proxy/proxy_head.h"

namespace qc::device_proxy {

namespace {

constexpr qint64 kChunk = 64 << 10;
// Read one side only while the other has less than this waiting to be written.
constexpr qint64 kWaiting = 256 << 10;

bool open(const QTcpSocket* s) { return s->state() == QAbstractSocket::ConnectedState; }

}  // namespace

HubRelay::HubRelay(QTcpSocket* peer, QTcpSocket* hub, bool upgrade, std::chrono::milliseconds close_grace,
                   std::function<void()> on_end, std::function<void()> no_answer, QObject* parent)
    : QObject(parent), peer_(peer), hub_(hub), upgrade_(upgrade), on_end_(std::move(on_end)),
      no_answer_(std::move(no_answer)), close_grace_(close_grace) {
  grace_.setSingleShot(true);
  connect(&grace_, &QTimer::timeout, this, &HubRelay::end);
}

void HubRelay::start() {
  hub_->setReadBufferSize(kChunk);
  peer_->setReadBufferSize(kChunk);
  connect(hub_, &QTcpSocket::readyRead, this, &HubRelay::hub_to_peer);
  connect(peer_, &QTcpSocket::bytesWritten, this, &HubRelay::hub_to_peer);
  connect(peer_, &QTcpSocket::readyRead, this, &HubRelay::peer_to_hub);
  connect(hub_, &QTcpSocket::bytesWritten, this, &HubRelay::peer_to_hub);
  connect(hub_, &QTcpSocket::disconnected, this, &HubRelay::hub_closed);
  connect(hub_, &QTcpSocket::errorOccurred, this, &HubRelay::hub_closed);
  connect(peer_, &QTcpSocket::disconnected, this, &HubRelay::peer_closed);
  connect(peer_, &QTcpSocket::errorOccurred, this, &HubRelay::peer_closed);
  peer_to_hub();
  hub_to_peer();
}

void HubRelay::hub_to_peer() {
  if (ended_) return;
  while (open(peer_) && peer_->bytesToWrite() < kWaiting && hub_->bytesAvailable() > 0) {
    const QByteArray chunk = hub_->read(kChunk);
    any_answer_ = any_answer_ || !chunk.isEmpty();
    if (!answer_seen_) {
      answer_head_ += chunk;
      const auto end = answer_head_.indexOf("\r\n\r\n");
      if (end >= 0 || answer_head_.size() > static_cast<qsizetype>(kHeadLimit)) {
        answer_seen_ = true;
        const auto status = response_status(std::string_view(answer_head_.constData(), static_cast<std::size_t>(answer_head_.size())));
        if (upgrade_ && end >= 0 && status == 101) {
          switched_ = true;
          // Sent before the peer could have seen the switch: no websocket frame.
          peer_->readAll();
        }
        answer_head_.clear();
      }
    }
    peer_->write(chunk);
  }
  if (switched_) peer_to_hub();
}

void HubRelay::peer_to_hub() {
  if (ended_) return;
  if (!switched_) {
    // A plain request is answered and closed; whatever the peer sends after its head is no
    // business of the hub's.
    peer_->readAll();
    return;
  }
  while (open(hub_) && hub_->bytesToWrite() < kWaiting && peer_->bytesAvailable() > 0) hub_->write(peer_->read(kChunk));
}

void HubRelay::hub_closed() {
  if (ended_ || hub_done_) return;
  hub_done_ = true;
  if (open(peer_)) {
    const QByteArray rest = hub_->readAll();
    any_answer_ = any_answer_ || !rest.isEmpty();
    if (!any_answer_) {
      ended_ = true;
      disconnect(hub_, nullptr, this, nullptr);
      disconnect(peer_, nullptr, this, nullptr);
      hub_->abort();
      no_answer_();
      return;
    }
    peer_->write(rest);
  }
  close_peer();
}

void HubRelay::peer_closed() {
  if (ended_) return;
  end();
}

void HubRelay::close_peer() {
  // What is written still reaches the peer, unless it stops reading.
  peer_->disconnectFromHost();
  if (open(peer_) || peer_->state() == QAbstractSocket::ClosingState) grace_.start(close_grace_);
  else end();
}

void HubRelay::end() {
  if (ended_) return;
  ended_ = true;
  grace_.stop();
  disconnect(hub_, nullptr, this, nullptr);
  disconnect(peer_, nullptr, this, nullptr);
  hub_->abort();
  peer_->abort();
  on_end_();
}

}  // namespace qc::device_proxy
