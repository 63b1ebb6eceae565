#pragma once
// The link port's plain HTTP side: a linked machine's device screens ask for "/device-hub/…"
// with the link key as their bearer token. Until the device host serves them, a request with
// the right key is answered 503; a wrong key waits a second and gets 401.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "remote/link_timings.h"

class QTcpSocket;

namespace qc::remote {

enum class Sniff { need_more, device, websocket };

// Reads the first bytes a peer sent (at most 512, none consumed): a device request when the
// request line's target begins with "/device-hub/".
Sniff sniff_request(std::string_view peeked);

// The key of a request head's "Authorization: Bearer <key>", when it has one.
std::optional<std::string> bearer_token(std::string_view head);

class DeviceProxyStandIn : public QObject {
 public:
  struct Hooks {
    std::function<void()> key_checked;  // the key was right: the peer is no stranger any more
    std::function<void()> done;         // the socket is closed; this object deletes itself later
  };
  // Takes the socket over: reads one request head and answers it.
  DeviceProxyStandIn(QTcpSocket* socket, std::string key, const LinkTimings& timings, Hooks hooks);

 private:
  void read_head();
  void answer(const char* status);
  void finish();

  QTcpSocket* socket_;
  std::string key_;
  LinkTimings timings_;
  Hooks hooks_;
  QTimer deadline_;
  bool answered_ = false;
  bool finished_ = false;
};

}  // namespace qc::remote
