#pragma once
// The link port's plain HTTP side: a linked machine's device streams ask for "/device-hub/…"
// with the link key as their bearer token. The proxy reads one request head, checks the key
// (a wrong one is answered 401 after a pause), the method and the path (403), finds this
// machine's hub (503 when there is none) and relays to it (502 when it cannot be reached). It
// runs on the event loop of the thread that accepted the socket; only the hub's lookup, which
// may install and start the device tools, runs on a long job.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "remote/device_proxy/local_hub.h"
#include "remote/device_proxy/proxy_head.h"

class QTcpSocket;

namespace qc::device_proxy {

class HubRelay;

struct ProxyOptions {
  std::string key;  // the link key; never logged or put in a reply
  LocalHub hub;
  std::chrono::milliseconds head_limit = std::chrono::seconds(10);
  std::chrono::milliseconds wrong_key_pause = std::chrono::seconds(1);
  std::chrono::milliseconds hub_connect = std::chrono::seconds(10);
  // The peer has this long to take a reply or the relay's last bytes.
  std::chrono::milliseconds close_grace = std::chrono::seconds(1);
};

struct ProxyHooks {
  std::function<void()> key_checked;  // the key was right: the peer is no stranger any more
  std::function<void()> done;         // both sockets are closed; the proxy deletes itself later
};

// Writes the reply and closes the socket once it is written; write errors are ignored.
void write_plain_reply(QTcpSocket& socket, std::string_view status);

class DeviceProxy : public QObject {
 public:
  DeviceProxy(QTcpSocket* socket, ProxyOptions options, ProxyHooks hooks);
  ~DeviceProxy() override;

 private:
  void read_head();
  void checked(const Verdict& verdict);
  void hub_found(const std::optional<std::string>& url);
  void hub_connected();
  void answer(std::string_view status);
  void finish();

  // Where the hub lookup's answer goes: the proxy while it lives. The lookup's job ends with its
  // work, so a connection that is gone first (its thread with it) holds up no job.
  struct Lookup {
    std::mutex mu;
    DeviceProxy* proxy = nullptr;
  };

  QTcpSocket* socket_;
  ProxyOptions options_;
  std::shared_ptr<Lookup> lookup_ = std::make_shared<Lookup>();
  ProxyHooks hooks_;
  QTimer deadline_;
  Verdict verdict_;
  std::string hub_host_;
  QTcpSocket* hub_ = nullptr;
  HubRelay* relay_ = nullptr;
  bool head_read_ = false;
  bool answered_ = false;
  bool finished_ = false;
};

// Takes the socket over (it becomes the proxy's child): the proxy's whole life is on the
// socket's thread, which must run an event loop.
DeviceProxy* serve_device_proxy(QTcpSocket* socket, ProxyOptions options, ProxyHooks hooks);

}  // namespace qc::device_proxy
