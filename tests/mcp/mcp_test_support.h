#pragma once
// What the MCP tests share: the source folder, a Qt event loop to deliver tool calls, and a
// raw client socket.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "support/file_text.h"

namespace qc::mcp::test {

inline std::string source_dir() {
  const char* dir = std::getenv("QC_SOURCE_DIR");
  if (dir && *dir) return dir;
  return QC_TEST_SOURCE_DIR;
}

inline std::string golden_path(const std::string& name) { return source_dir() + "/tests/mcp/golden/" + name; }

inline QCoreApplication& app() {
  if (auto* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "test_mcp";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QCoreApplication(argc, argv);
  return *instance;
}

// Runs the event loop until `done` holds or `ms` pass.
template <class Pred>
bool pump_until(Pred done, int ms = 20000) {
  app();
  QTimer tick;
  tick.start(5);
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

// A blocking TCP client on 127.0.0.1.
class RawClient {
 public:
  // A port of -1 gives a client that is not connected.
  explicit RawClient(int port) {
    if (port < 0) return;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(RawClient&& o) noexcept : fd_(o.fd_), connected_(o.connected_), pending_(std::move(o.pending_)) {
    o.fd_ = -1;
  }
  RawClient& operator=(RawClient&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(o.fd_, -1);
      connected_ = o.connected_;
      pending_ = std::move(o.pending_);
    }
    return *this;
  }
  bool connected() const { return connected_; }

  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // The client sends nothing more (its half of the connection ends).
  void finish_writing() { ::shutdown(fd_, SHUT_WR); }

  struct Response {
    std::string head;  // status line and headers, without the blank line
    std::string body;
    std::string status() const { return head.substr(9, head.find("\r\n") - 9); }
  };
  // One response; none when the server closed or nothing came within `ms`.
  std::optional<Response> read_response(int ms = 5000) {
    for (;;) {
      auto end = pending_.find("\r\n\r\n");
      if (end != std::string::npos) {
        Response r;
        r.head = pending_.substr(0, end);
        const auto at = r.head.find("Content-Length: ");
        const std::size_t length = at == std::string::npos ? 0 : std::stoul(r.head.substr(at + 16));
        if (pending_.size() >= end + 4 + length) {
          r.body = pending_.substr(end + 4, length);
          pending_.erase(0, end + 4 + length);
          return r;
        }
      }
      if (!fill(ms)) return std::nullopt;
    }
  }
  // True when the server closed the connection (end of input or a reset) within `ms`.
  bool closed_by_server(int ms = 5000) {
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, ms) <= 0) return false;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return true;
      pending_.append(buf, static_cast<std::size_t>(n));
    }
  }
  std::string pending() const { return pending_; }

 private:
  bool fill(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buf[65536];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string pending_;
};

// A POST of `body` to /mcp with the given Authorization header value (none when empty).
inline std::string post(std::string_view body, std::string_view authorization) {
  std::string r = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!authorization.empty()) r += "Authorization: " + std::string(authorization) + "\r\n";
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  r += body;
  return r;
}

}  // namespace qc::mcp::test
