#include "mcp/mcp_server.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "mcp/http_connection.h"
#include "mcp/mcp_methods.h"
#include "text/white_space.h"
#include "store/remote_key.h"

namespace qc::mcp {

struct McpServer::Connection {
  std::thread thread;
  int wake_fd = -1;  // a second handle of the socket, to shut it down from the listener
  bool done = false;
  bool trusted = false;  // showed a valid token
  std::string owner;     // the thread whose token it showed
  bool evicted = false;
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
  ~Connection() {
    if (wake_fd >= 0) ::close(wake_fd);
  }
};

namespace {

bool same_token(std::string_view a, std::string_view b) {
  // Length is not secret (every token has 48 digits); the bytes are compared without an early exit.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string error_body(std::string_view text) {
  json::Value body = json::Value::object();
  body["error"] = text;
  return json::write_compact(body);
}

}  // namespace

std::unique_ptr<McpServer> McpServer::start(ToolCallSender calls, const ToolRegistry& tools, McpServerOptions options) {
  if (!options.new_token) options.new_token = [] { return new_remote_key(); };
  // No token, no server: a weaker source would let other local users guess their way in.
  if (!options.new_token()) return nullptr;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return nullptr;
  }
  const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop < 0) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<McpServer> server(
      new McpServer(fd, stop, ntohs(addr.sin_port), std::move(calls), tools, std::move(options)));
  try {
    server->listener_ = std::thread([s = server.get()] {
      pthread_setname_np(pthread_self(), "mcp-listener");
      s->accept_loop();
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return server;
}

McpServer::McpServer(int listen_fd, int stop_fd, int port, ToolCallSender calls, const ToolRegistry& tools,
                     McpServerOptions options)
    : listen_fd_(listen_fd),
      stop_fd_(stop_fd),
      port_(port),
      url_("http://127.0.0.1:" + std::to_string(port) + "/mcp"),
      calls_(std::move(calls)),
      tools_(tools),
      options_(std::move(options)) {}

McpServer::~McpServer() {
  {
    std::lock_guard lock(connections_mu_);
    stopping_ = true;
    for (auto* wait : waiting_) wait->cancel(kShuttingDown);
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(stop_fd_, &one, sizeof one);  // wakes every poll for good
  if (listener_.joinable()) listener_.join();
  std::list<Connection> all;
  {
    std::lock_guard lock(connections_mu_);
    all.swap(connections_);
  }
  for (auto& c : all)
    if (c.thread.joinable()) c.thread.join();
  ::close(listen_fd_);
  ::close(stop_fd_);
}

void McpServer::reap_finished() {
  std::list<Connection> finished;
  {
    std::lock_guard lock(connections_mu_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      auto next = std::next(it);
      if (it->done) finished.splice(finished.end(), connections_, it);
      it = next;
    }
  }
  for (auto& c : finished) c.thread.join();
}

std::size_t McpServer::open_connections() const {
  std::lock_guard lock(connections_mu_);
  std::size_t n = 0;
  for (const auto& c : connections_) n += c.done ? 0 : 1;
  return n;
}

bool McpServer::make_room_for_stranger() {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(connections_mu_);
  std::size_t fresh = 0;
  std::vector<Connection*> proven;  // strangers that had time to show a token and did not, oldest first
  for (auto& c : connections_) {
    if (c.done || c.trusted) continue;
    if (!c.evicted) {
      if (now - c.since < options_.stranger_grace)
        ++fresh;
      else
        proven.push_back(&c);
    }
  }
  if (fresh >= options_.max_new_connections) return false;
  // An agent shows its token within moments of connecting, so only older strangers make room.
  for (std::size_t i = 0; proven.size() - i >= options_.max_strangers && i < proven.size(); ++i) {
    // Its thread sees the end of input at once and goes.
    ::shutdown(proven[i]->wake_fd, SHUT_RDWR);
    proven[i]->evicted = true;
  }
  return true;
}

bool McpServer::trust(Connection* self, const std::string& thread) {
  std::lock_guard lock(connections_mu_);
  if (self->trusted) return true;
  std::size_t same = 0;
  for (const auto& c : connections_) same += !c.done && c.trusted && c.owner == thread ? 1 : 0;
  if (same >= options_.max_connections_per_token) return false;
  self->trusted = true;
  self->owner = thread;
  return true;
}

struct McpServer::Waiting {
  int fd;
  std::chrono::steady_clock::time_point until;
};

namespace {

// The token of a request head, read as the connection's reader reads it (lines trimmed, an
// empty one ends the head).
std::optional<std::string> peeked_token(std::string_view bytes) {
  std::optional<std::string> token;
  bool first = true;
  for (std::size_t at = 0;;) {
    const std::size_t stop = bytes.find('\n', at);
    if (stop == std::string_view::npos) return token;
    const std::string_view line = text::trim(bytes.substr(at, stop - at));
    at = stop + 1;
    if (first) {
      first = false;
      continue;
    }
    if (line.empty()) return token;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name(text::trim(line.substr(0, colon)));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view value = text::trim(line.substr(colon + 1));
    if (name != "authorization") continue;
    token.reset();
    if (value.starts_with("Bearer ")) token = std::string(value.substr(7));
  }
}

}  // namespace

bool McpServer::settle_waiting(int fd) {
  char buffer[kLineLimit];
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    ::close(fd);
    return true;
  }
  if (n < 0) return false;
  const auto token = peeked_token(std::string_view(buffer, static_cast<std::size_t>(n)));
  if (token && thread_for_token(*token)) {
    // A thread's own call: served whatever the strangers do (its token's bound still holds).
    if (!start_connection(fd)) ::close(fd);
    return true;
  }
  // A head cut short is refused too: it would keep the lobby's poll awake, and an agent sends
  // its head in one write.
  HttpConnection refused(fd, ::dup(fd), stop_fd_, std::chrono::milliseconds(1000));
  refused.respond("503 Service Unavailable", error_body("too many connections"));
  return true;
}

bool McpServer::start_connection(int fd) {
  std::lock_guard lock(connections_mu_);
  auto& c = connections_.emplace_back();
  c.wake_fd = ::dup(fd);
  try {
    c.thread = std::thread([this, fd, self = &c] {
      pthread_setname_np(pthread_self(), "mcp-connection");
      serve(fd, self);
      std::lock_guard done_lock(connections_mu_);
      // The last handle: the client sees the connection end now, not at the next accept.
      if (self->wake_fd >= 0) ::close(self->wake_fd);
      self->wake_fd = -1;
      self->done = true;
    });
  } catch (const std::system_error&) {
    connections_.pop_back();
    return false;
  }
  return true;
}

void McpServer::accept_loop() {
  std::deque<Waiting> lobby;  // oldest first
  std::vector<pollfd> fds;
  auto refuse = [this](int fd) {
    HttpConnection refused(fd, ::dup(fd), stop_fd_, std::chrono::milliseconds(1000));
    refused.respond("503 Service Unavailable", error_body("too many connections"));
  };
  for (;;) {
    fds.assign({{listen_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}});
    for (const Waiting& w : lobby) fds.push_back({w.fd, POLLIN, 0});
    int timeout = -1;
    if (!lobby.empty()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(lobby.front().until - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<long>(0, left.count()));
    }
    if (::poll(fds.data(), fds.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      ::usleep(10000);
      continue;
    }
    if (fds[1].revents) {
      for (const Waiting& w : lobby) ::close(w.fd);
      return;
    }
    // The lobby first: a thread's request waiting there goes before the next stranger.
    std::vector<int> settled;
    for (std::size_t i = 2; i < fds.size(); ++i)
      if (fds[i].revents && settle_waiting(fds[i].fd)) settled.push_back(fds[i].fd);
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(lobby, [&](const Waiting& w) {
      if (std::find(settled.begin(), settled.end(), w.fd) != settled.end()) return true;
      if (w.until > now) return false;
      refuse(w.fd);
      return true;
    });
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors and the like: pause briefly rather than spin on the same error.
      if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) ::usleep(10000);
      continue;
    }
    reap_finished();
    if (make_room_for_stranger()) {
      if (!start_connection(fd)) ::close(fd);
      continue;
    }
    lobby.push_back({fd, std::chrono::steady_clock::now() + options_.lobby_wait});
    while (lobby.size() > options_.max_lobby) {
      refuse(lobby.front().fd);
      lobby.pop_front();
    }
  }
}

void McpServer::serve(int fd, Connection* self) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // a failure only costs latency
  const int write_fd = ::dup(fd);
  if (write_fd < 0) {
    ::close(fd);
    return;
  }
  HttpConnection conn(fd, write_fd, stop_fd_, options_.idle_timeout);
  bool trusted = false;
  for (;;) {
    // Until a valid token is shown, each request must come whole within a short time.
    if (!trusted) conn.set_deadline(std::chrono::steady_clock::now() + options_.stranger_deadline);
    auto read = conn.read_head();
    if (!read.head) {
      // A line too long or too many lines: the rest of the stream cannot be trusted to be in step.
      switch (read.fault) {
        case HeadFault::closed: break;
        case HeadFault::request_line_long: conn.respond("414 URI Too Long", error_body("request line too long")); break;
        case HeadFault::header_line_long:
          conn.respond("431 Request Header Fields Too Large", error_body("header line too long"));
          break;
        case HeadFault::too_many_headers:
          conn.respond("431 Request Header Fields Too Large", error_body("too many header lines"));
          break;
      }
      return;
    }
    const RequestHead& head = *read.head;
    std::optional<std::string> thread;
    if (head.token) thread = thread_for_token(*head.token);
    if (thread && !trusted) {
      if (!trust(self, *thread)) {
        conn.respond("503 Service Unavailable", error_body("too many connections"));
        return;
      }
      trusted = true;
      conn.set_deadline(std::nullopt);
    }
    const bool post = head.method == "POST";
    if (post && !thread && head.content_length > options_.unauthorised_body_limit) {
      // A stranger does not get to make us read megabytes.
      conn.respond("401 Unauthorized", error_body("unknown token"));
      return;
    }
    const bool oversized = head.content_length > kBodyLimit;
    auto body = conn.read_body(static_cast<std::size_t>(std::min<std::uint64_t>(head.content_length, kBodyLimit)));
    if (!body) return;
    bool ok;
    if (!post) {
      ok = conn.respond("405 Method Not Allowed", "");
    } else if (!thread) {
      ok = conn.respond("401 Unauthorized", error_body("unknown token"));
    } else {
      auto message = json::read(*body, {.duplicates = json::Duplicates::last_wins});
      if (!message) {
        ok = conn.respond("400 Bad Request", error_body(message.error.text()));
      } else {
        auto response = handle_mcp_request(*thread, *message.value, tools_, thread_tools(*thread),
                                           [this](const std::string& t, std::string name, json::Value args) {
                                             return call_tool(t, std::move(name), std::move(args));
                                           });
        ok = response ? conn.respond("200 OK", json::write_compact(*response)) : conn.respond("202 Accepted", "");
      }
    }
    // Bytes past the capped body would be read as the next request: end the connection instead.
    if (!ok || oversized) return;
  }
}

ToolAnswer McpServer::call_tool(const std::string& thread, std::string name, json::Value arguments) {
  ToolCallWait wait;
  {
    std::lock_guard lock(connections_mu_);
    if (stopping_) return Failure(std::string(kShuttingDown));
    waiting_.insert(&wait);
  }
  ToolCallRequest request{thread, std::move(name), std::move(arguments), wait.reply()};
  ToolAnswer answer = calls_ && calls_->send(std::move(request)) ? wait.wait() : Failure(std::string(kShuttingDown));
  std::lock_guard lock(connections_mu_);
  waiting_.erase(&wait);
  return answer;
}

std::optional<std::string> McpServer::thread_for_token(const std::string& token) const {
  std::lock_guard lock(token_mu_);
  std::optional<std::string> found;
  for (const auto& [t, thread] : thread_by_token_)
    if (same_token(t, token) && !found) found = thread;
  return found;
}

std::optional<agents::McpEndpoint> McpServer::endpoint_for_thread(const std::string& thread) {
  {
    std::lock_guard lock(token_mu_);
    if (auto it = token_by_thread_.find(thread); it != token_by_thread_.end())
      return agents::McpEndpoint{url_, it->second};
  }
  auto token = options_.new_token();  // reads the random source: not under the lock
  if (!token) return std::nullopt;
  std::lock_guard lock(token_mu_);
  auto [it, made] = token_by_thread_.emplace(thread, *token);
  if (made) thread_by_token_.emplace_back(*token, thread);  // else a racing launch made it first
  return agents::McpEndpoint{url_, it->second};
}

void McpServer::set_thread_tools(const std::string& thread, ToolGroups groups) {
  std::lock_guard lock(tools_mu_);
  tools_by_thread_[thread] = std::move(groups);
}

ToolGroups McpServer::thread_tools(const std::string& thread) const {
  {
    std::lock_guard lock(tools_mu_);
    if (auto it = tools_by_thread_.find(thread); it != tools_by_thread_.end()) return it->second;
  }
  return tools_.default_groups();
}

}  // namespace qc::mcp
