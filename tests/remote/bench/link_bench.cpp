// The round trip of a 100-byte message, p50 and p99 of 10,000: over raw loopback TCP, through a
// Python websockets echo (a Qt websocket client on this thread), and through the link (our
// client's send → the host's handler on this thread → its reply back on this thread). Then one
// keystroke echoed by `cat` on a raw pseudo-terminal, p50 and p99 of 3,000: on a local pty
// (`PtyBackend`, its batch parsed into the grid on this thread) and on a remote shell over the
// link (this thread → the host's handler → its `RemoteShell` → terminal_output → the client's
// `RemoteTerminalBackend` grid on this thread). Goal: the remote echo within the local echo plus
// one link round trip.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "jobs/jobs.h"
#include "remote/link_fixture.h"
#include "remote/link_services.h"
#include "remote/raw_http.h"
#include "remote/remote_terminal_backend.h"
#include "terminal/pty_backend.h"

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
  std::uint16_t port = 0;
  const int listener = qc::remote::test::bind_loopback(port, 1);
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
  const int fd = qc::remote::test::connect_loopback(port);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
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

// Sends, waits for the answer on this thread's event loop, sends the next: at once, or after
// `pause` (as keys are typed).
Spread loop_trips(const std::function<void()>& send, std::function<void()>& on_answer, int trips = kTrips,
                  std::chrono::milliseconds pause = {}) {
  std::vector<double> us;
  Clock::time_point t;
  auto next = [&] {
    t = Clock::now();
    send();
  };
  on_answer = [&] {
    us.push_back(since_us(t));
    if (us.size() >= static_cast<std::size_t>(trips)) return;
    if (pause.count() == 0) next();
    else QTimer::singleShot(pause, Qt::PreciseTimer, next);
  };
  next();
  qc::test::pump_until([&] { return us.size() >= static_cast<std::size_t>(trips); }, 300000);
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

Spread link(int trips = kTrips, std::chrono::milliseconds pause = {}) {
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
  return loop_trips([&] { client->send_text(text); }, on_answer, trips, pause);
}

// ---- keystroke echo ----

constexpr int kKeys = 3000;
constexpr int kWarmKeys = 100;
constexpr std::chrono::milliseconds kKeyPause{3};
// bash's input that leaves `cat` on a raw terminal without echo: each byte typed comes back
// from cat itself. "RE''ADY" keeps the marker out of the echoed command line.
const char* const kRawCat = "stty raw -echo; echo RE''ADY; exec cat\r";

struct Home {
  QTemporaryDir dir;
  qc::process::Environment env = qc::process::Environment::current();
  Home() {
    std::ofstream(dir.filePath(".bashrc").toStdString()) << "PS1='$ '\n";
    env.set("HOME", dir.path().toStdString());
    env.set("SHELL", "/bin/bash");
    env.unset("PROMPT_COMMAND");
  }
};

bool shows(qc::terminal::SharedTerminal& t, const std::string& text) {
  std::lock_guard lock(t.mu);
  for (int i = 0; i < t.core.lines(); ++i)
    if (t.core.line_text(i) == text) return true;
  return false;
}

int cursor_column(qc::terminal::SharedTerminal& t) {
  std::lock_guard lock(t.mu);
  return t.core.cursor().column;
}

// Types a byte, waits on this thread's event loop until the grid's cursor shows its echo, and
// types the next after a pause, as a typist would: a pty's batches of output that come faster
// than a millisecond apart are gathered by a 1 ms look, which keys typed back to back would
// measure instead of the echo. A carriage return every 60 keys keeps the line from wrapping.
Spread echo_trips(const std::function<void(std::string)>& type, qc::terminal::SharedTerminal& grid) {
  std::vector<double> us;
  for (int i = 0; i < kWarmKeys + kKeys; ++i) {
    bool paused = false;
    QTimer::singleShot(kKeyPause, Qt::PreciseTimer, [&] { paused = true; });
    qc::test::pump_until([&] { return paused; });
    const int column = cursor_column(grid);
    const bool back = column >= 60;
    const int expected = back ? 0 : column + 1;
    const auto t = Clock::now();
    type(back ? "\r" : "x");
    if (!qc::test::pump_until([&] { return cursor_column(grid) == expected; }, 10000)) return {};
    if (i >= kWarmKeys) us.push_back(since_us(t));
  }
  return spread(us);
}

Spread local_echo(const Home& home) {
  auto options = qc::terminal::pty_options(home.dir.path().toStdString(), home.env);
  auto backend = qc::terminal::PtyBackend::spawn(options, {}, [](std::vector<qc::terminal::TerminalEvent>&&) {});
  if (!backend) return {};
  auto& grid = *(*backend)->terminal();
  (*backend)->write(kRawCat);
  if (!qc::test::pump_until([&] { return shows(grid, "READY"); }, 30000)) return {};
  return echo_trips([&](std::string bytes) { (*backend)->write(std::move(bytes)); }, grid);
}

Spread remote_echo(const Home& home) {
  qc::jobs::Jobs jobs;
  LinkServices services(LinkServices::standard(&jobs, home.env));
  test::ServerEvents host;
  std::unique_ptr<RemoteServer> server;
  std::unique_ptr<RemoteShell> shell;
  auto started = services.start_server(0, "bench-key", "bench", &host, [&](RemoteServerEvent&& e) {
    auto* m = std::get_if<RemoteServerEvent::Message>(&e.value);
    if (!m) return;
    if (auto* open = std::get_if<ClientMessage::TerminalOpen>(&m->message.kind)) {
      auto opened = services.open_shell({home.dir.path().toStdString(), open->columns, open->lines, open->terminal},
                                        server->peer(m->client));
      if (opened) shell = std::move(*opened);
    } else if (auto* input = std::get_if<ClientMessage::TerminalInput>(&m->message.kind)) {
      if (shell) shell->write(QByteArray::fromBase64(QByteArray::fromStdString(input->data)).toStdString());
    }
  });
  if (!started) return {};
  server = std::move(*started);
  test::ClientEvents events;
  bool connected = false;
  std::unique_ptr<RemoteTerminalBackend> backend;
  auto client = services.connect("127.0.0.1:" + std::to_string(server->port()), "bench-key", "bench", &events,
                                 [&](RemoteClientEvent&& e) {
                                   if (std::holds_alternative<RemoteClientEvent::Connected>(e.value)) connected = true;
                                   auto* m = std::get_if<RemoteClientEvent::Message>(&e.value);
                                   auto* out = m ? std::get_if<ServerMessage::TerminalOutput>(&m->message.kind) : nullptr;
                                   if (out && backend)
                                     backend->feed(QByteArray::fromBase64(QByteArray::fromStdString(out->data)).toStdString());
                                 });
  if (!qc::test::pump_until([&] { return connected; }, 30000)) return {};
  const qc::terminal::WindowSize size;
  client->send(ClientMessage{ClientMessage::TerminalOpen{1, std::nullopt, home.dir.path().toStdString(), size.columns,
                                                         size.lines}});
  backend = std::make_unique<RemoteTerminalBackend>([&](ClientMessage m) { client->send(m); }, 1, size);
  auto& grid = *backend->terminal();
  backend->write(kRawCat);
  if (!qc::test::pump_until([&] { return shows(grid, "READY"); }, 30000)) return {};
  Spread s = echo_trips([&](std::string bytes) { backend->write(std::move(bytes)); }, grid);
  backend.reset();
  shell.reset();
  client.reset();
  server.reset();
  jobs.wait_idle();
  return s;
}

double load_average() {
  double one = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &one) != 1) one = 0;
    std::fclose(f);
  }
  return one;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QC_SOURCE_DIR", QC_TEST_SOURCE_DIR, 0);
  QCoreApplication app(argc, argv);
  const Spread tcp = raw_tcp();
  const Spread py = python_echo();
  const Spread ours = link();
  const Home home;
  const Spread local = local_echo(home);
  const Spread remote = remote_echo(home);
  const Spread paced = link(kKeys, kKeyPause);
  std::printf("round trip of %zu bytes, %d times (µs)      p50      p99\n", kBytes, kTrips);
  std::printf("  raw loopback TCP                     %8.1f %8.1f\n", tcp.p50, tcp.p99);
  std::printf("  Python websockets echo               %8.1f %8.1f\n", py.p50, py.p99);
  std::printf("  the link, UI thread to UI thread     %8.1f %8.1f\n", ours.p50, ours.p99);
  std::printf("  link / Python echo (p50)             %8.2f\n", ours.p50 / py.p50);
  std::printf("  link / raw TCP (p50)                 %8.2f\n", ours.p50 / tcp.p50);
  std::printf("keystroke echo through cat, %d keys (µs)      p50      p99\n", kKeys);
  std::printf("  local pty                            %8.1f %8.1f\n", local.p50, local.p99);
  std::printf("  remote shell over the link           %8.1f %8.1f\n", remote.p50, remote.p99);
  std::printf("  the link's round trip, paced alike   %8.1f %8.1f\n", paced.p50, paced.p99);
  std::printf("  local + one link round trip          %8.1f %8.1f\n", local.p50 + paced.p50, local.p99 + paced.p99);
  std::printf("  remote - (local + link) (p50)        %8.1f  %s\n", remote.p50 - (local.p50 + paced.p50),
              remote.p50 > 0 && remote.p50 <= local.p50 + paced.p50 ? "within the goal" : "over the goal");
  std::printf("load average (1 min) %.2f\n", load_average());
  return 0;
}
