// The round trip of a 100-byte message, p50 and p99 of 10,000: over raw loopback TCP, through a
// Python websockets echo (a Qt websocket client on this thread), and through the link (our
// client's send → the host's handler on this thread → its reply back on this thread).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "remote/link_fixture.h"

namespace {

using namespace qc::remote;
using Clock = std::chrono::steady_clock;

constexpr int kTrips = 10000;
constexpr std::size_t kBytes = 100;

struct Spread {
  double p50 = 0, p99 = 0;
};

Spread spread(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  if (us.empty()) return {};
  return {us[us.size() / 2], us[us.size() * 99 / 100]};
}

double since_us(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

bool read_all(int fd, char* buf, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, buf + got, n - got);
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

Spread raw_tcp() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener, 1);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::thread echo([listener] {
    const int fd = ::accept(listener, nullptr, nullptr);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char buf[kBytes];
    while (read_all(fd, buf, kBytes)) {
      if (::write(fd, buf, kBytes) != static_cast<ssize_t>(kBytes)) break;
    }
    ::close(fd);
  });
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  std::vector<double> us;
  char buf[kBytes] = {};
  for (int i = 0; i < kTrips; ++i) {
    const auto t = Clock::now();
    if (::write(fd, buf, kBytes) != static_cast<ssize_t>(kBytes) || !read_all(fd, buf, kBytes)) break;
    us.push_back(since_us(t));
  }
  ::close(fd);
  echo.join();
  ::close(listener);
  return spread(us);
}

std::string message() {
  std::string m = R"({"type":"subscribe","thread":")";
  m += std::string(kBytes - m.size() - 2, 'x');
  return m + "\"}";
}

// Sends, waits for the answer on this thread's event loop, sends the next.
Spread loop_trips(const std::function<void()>& send, std::function<void()>& on_answer) {
  std::vector<double> us;
  Clock::time_point t;
  on_answer = [&] {
    us.push_back(since_us(t));
    if (us.size() < static_cast<std::size_t>(kTrips)) {
      t = Clock::now();
      send();
    }
  };
  t = Clock::now();
  send();
  qc::test::pump_until([&] { return us.size() >= static_cast<std::size_t>(kTrips); }, 300000);
  return spread(us);
}

Spread python_echo() {
  test::Peer echo({"echo"});
  const int port = echo.port();
  QWebSocket ws;
  bool open = false;
  QObject::connect(&ws, &QWebSocket::connected, [&] { open = true; });
  ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
  qc::test::pump_until([&] { return open; }, 30000);
  const QString text = QString::fromStdString(message());
  std::function<void()> on_answer;
  QObject::connect(&ws, &QWebSocket::textMessageReceived, [&] { on_answer(); });
  return loop_trips([&] { ws.sendTextMessage(text); }, on_answer);
}

Spread link() {
  std::function<void()> on_answer;
  test::ServerEvents host;
  std::unique_ptr<RemoteServer> server;
  RemoteServerOptions o;
  o.key = "bench-key";
  o.host_name = "bench";
  const ServerMessage reply{ServerError{std::string(kBytes - 30, 'x')}};
  auto started = RemoteServer::start(o, &host, [&](RemoteServerEvent&& e) {
    if (auto* m = std::get_if<RemoteServerEvent::Message>(&e.value)) server->send(m->client, reply);
  });
  server = std::move(*started);
  test::ClientEvents events;
  bool connected = false;
  RemoteClientOptions c;
  c.address = "127.0.0.1:" + std::to_string(server->port());
  c.key = "bench-key";
  c.name = "bench";
  auto client = RemoteClient::connect(c, &events, [&](RemoteClientEvent&& e) {
    if (std::holds_alternative<RemoteClientEvent::Connected>(e.value)) connected = true;
    if (std::holds_alternative<RemoteClientEvent::Message>(e.value)) on_answer();
  });
  qc::test::pump_until([&] { return connected; }, 30000);
  const std::string text = message();
  return loop_trips([&] { client->send_text(text); }, on_answer);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QC_SOURCE_DIR", QC_TEST_SOURCE_DIR, 0);
  QCoreApplication app(argc, argv);
  const Spread tcp = raw_tcp();
  const Spread py = python_echo();
  const Spread ours = link();
  std::printf("round trip of %zu bytes, %d times (µs)      p50      p99\n", kBytes, kTrips);
  std::printf("  raw loopback TCP                     %8.1f %8.1f\n", tcp.p50, tcp.p99);
  std::printf("  Python websockets echo               %8.1f %8.1f\n", py.p50, py.p99);
  std::printf("  the link, UI thread to UI thread     %8.1f %8.1f\n", ours.p50, ours.p99);
  std::printf("  link / Python echo (p50)             %8.2f\n", ours.p50 / py.p50);
  std::printf("  link / raw TCP (p50)                 %8.2f\n", ours.p50 / tcp.p50);
  return 0;
}
