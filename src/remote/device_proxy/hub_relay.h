#pragma once
// Bytes between a linked machine's stream and the hub, on the sockets' event loop. The hub's
// answer always goes to the peer; the peer's bytes go to the hub only after the hub switched the
// connection to a websocket (101), so no second request rides behind the checked one. Each side
// reads while the other has little waiting to be written, so a slow reader slows the sender.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>

class QTcpSocket;

namespace qc::device_proxy {

class HubRelay : public QObject {
 public:
  // `on_end` runs once, when both connections are closed. `no_answer` runs instead when the hub
  // closed before sending a byte (the peer is still open, for a reply).
  HubRelay(QTcpSocket* peer, QTcpSocket* hub, bool upgrade, std::chrono::milliseconds close_grace,
           std::function<void()> on_end, std::function<void()> no_answer, QObject* parent);

  // Starts relaying; the hub has the request head.
  void start();

 private:
  void hub_to_peer();
  void peer_to_hub();
  void hub_closed();
  void peer_closed();
  void close_peer();
  void end();

  QTcpSocket* peer_;
  QTcpSocket* hub_;
  bool upgrade_;
  std::function<void()> on_end_;
  std::function<void()> no_answer_;
  QTimer grace_;
  std::chrono::milliseconds close_grace_;
  QByteArray answer_head_;  // the hub's status line and headers, until they are complete
  bool answer_seen_ = false;
  bool any_answer_ = false;
  bool hub_done_ = false;
  bool switched_ = false;  // the hub said 101: the peer's bytes may pass
  bool ended_ = false;
};

}  // namespace qc::device_proxy
