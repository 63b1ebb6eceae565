#pragma once
// Plain TCP for the device proxy's tests: a request written as raw bytes and the answer read to
// the end, and a loopback "hub" that keeps every byte it is sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qc::remote::test {

// A socket bound to a loopback port the system picks, listening when `backlog` is above 0; its
// port in `port`.
inline int bind_loopback(std::uint16_t& port, int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (backlog > 0) ::listen(fd, backlog);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

inline int connect_loopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool send_all(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until the other side closes, `until` is among the bytes, or `limit` passed.
inline std::string read_some(int fd, std::chrono::milliseconds limit, const std::string& until = {}) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (!until.empty() && got.find(until) != std::string::npos) return got;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return got;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
    char buf[8192];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

struct Exchange {
  std::string reply;
  double ms = 0;        // from the request written to the connection's end
  bool closed = false;  // the other side closed (rather than the wait running out)
};

// One request on a fresh connection, its answer read until the proxy closes.
inline Exchange exchange(std::uint16_t port, const std::string& request,
                         std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  Exchange e;
  const int fd = connect_loopback(port);
  if (fd < 0) return e;
  const auto start = std::chrono::steady_clock::now();
  send_all(fd, request);
  e.reply = read_some(fd, limit);
  e.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  pollfd p{fd, POLLIN, 0};
  char c;
  e.closed = ::poll(&p, 1, 0) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
  ::close(fd);
  return e;
}

// A port on which nothing listens (bound once, then let go).
inline std::uint16_t free_port() {
  std::uint16_t port = 0;
  ::close(bind_loopback(port, 0));
  return port;
}

// A loopback server standing where the hub would: what it does with each connection is the
// test's, every byte it read is kept per connection.
class RecordingHub {
 public:
  enum class Mode {
    answer,   // reads the head and what follows for a while, answers 200 and closes
    hang_up,  // closes at once without a word
    upgrade,  // reads the head, answers 101, then echoes every byte back
  };
  explicit RecordingHub(Mode mode) : mode_(mode) {
    fd_ = bind_loopback(port_, 16);
    thread_ = std::thread([this] { run(); });
  }
  ~RecordingHub() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> received() {
    std::lock_guard lock(mu_);
    return received_;
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::size_t index;
      {
        std::lock_guard lock(mu_);
        index = received_.size();
        received_.emplace_back();
      }
      auto keep = [&](const std::string& bytes) {
        std::lock_guard lock(mu_);
        received_[index] += bytes;
      };
      if (mode_ == Mode::hang_up) {
        ::close(c);
        continue;
      }
      std::string head = read_some(c, std::chrono::seconds(10), "\r\n\r\n");
      keep(head);
      if (mode_ == Mode::answer) {
        // Anything riding behind the head would arrive in this time.
        keep(read_some(c, std::chrono::milliseconds(300)));
        send_all(c, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
      } else {
        send_all(c, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n");
        for (;;) {
          std::string bytes = read_some(c, std::chrono::seconds(10), "\n");
          if (bytes.empty()) break;
          keep(bytes);
          send_all(c, bytes);
        }
      }
      ::close(c);
    }
  }

  Mode mode_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace qc::remote::test
