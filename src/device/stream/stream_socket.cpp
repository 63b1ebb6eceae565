#include "device/stream/stream_socket.h"

// Boost.Beast: its handshake gives back the reply of a refused upgrade with its status, which
// Qt WebSockets 6.4 folds into an error text. Only this file includes it.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <optional>

namespace qc::device {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = boost::beast::websocket;
using tcp = net::ip::tcp;
using boost::system::error_code;

namespace {

// "host:port", a name or an address; an IPv6 address in brackets.
bool split_host(std::string_view host, std::string& name, std::string& port) {
  const auto colon = host.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == host.size()) return false;
  name = std::string(host.substr(0, colon));
  port = std::string(host.substr(colon + 1));
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  return !name.empty();
}

// Runs `ioc` until `done` or the limit passes; true when done.
bool run_until(net::io_context& ioc, const bool& done, std::chrono::steady_clock::duration limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    if (ioc.stopped()) ioc.restart();
    ioc.run_one_for(deadline - now);
  }
  return true;
}

Result<tcp::socket> connect_socket(net::io_context& ioc, const StreamEndpoint& endpoint) {
  std::string name, port;
  if (!split_host(endpoint.host, name, port)) return Failure(endpoint.host + " can't be reached");
  tcp::resolver resolver(ioc);
  error_code ec;
  const auto results = resolver.resolve(name, port, ec);
  if (ec) return Failure(ec.message());
  if (results.empty()) return Failure(endpoint.host + " can't be reached");
  // Only the first address, as the hub's own address is one.
  const tcp::endpoint target = results.begin()->endpoint();
  tcp::socket socket(ioc);
  bool done = false;
  socket.async_connect(target, [&](const error_code& e) {
    ec = e;
    done = true;
  });
  if (!run_until(ioc, done, kConnectLimit)) {
    socket.close(ec);
    run_until(ioc, done, std::chrono::seconds(1));
    return Failure("Connection timed out");
  }
  if (ec) return Failure(ec.message());
  socket.set_option(tcp::no_delay(true), ec);
  if (ec) return Failure(ec.message());
  return socket;
}

bool valid_header_value(std::string_view v) {
  for (const char ch : v) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

struct StreamSocket::Impl {
  net::io_context ioc;  // before the socket, which runs on it
  std::optional<ws::stream<tcp::socket>> socket;
  beast::flat_buffer buffer;
  bool reading = false, read_done = false;
  error_code read_error;
};

StreamSocket::StreamSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

StreamSocket::~StreamSocket() { close(false); }

WsMessage StreamSocket::read(std::chrono::milliseconds limit) {
  auto& s = *impl_;
  if (!s.reading) {
    // A read already under way may have ended while a send ran the loop (the peer's close frame
    // tears the connection down): its result comes first.
    if (!s.socket->next_layer().is_open()) return {WsMessage::Kind::Error, "the connection is closed"};
    s.reading = true;
    s.read_done = false;
    s.socket->async_read(s.buffer, [&s](const error_code& e, std::size_t) {
      s.read_error = e;
      s.read_done = true;
    });
  }
  if (!run_until(s.ioc, s.read_done, limit)) return {WsMessage::Kind::TimedOut, {}};
  s.reading = false;
  if (s.read_error == ws::error::closed) return {WsMessage::Kind::Closed, std::string(s.socket->reason().reason.data(), s.socket->reason().reason.size())};
  if (s.read_error) return {WsMessage::Kind::Error, s.read_error.message()};
  WsMessage m{s.socket->got_text() ? WsMessage::Kind::Text : WsMessage::Kind::Binary,
              beast::buffers_to_string(s.buffer.data())};
  s.buffer.consume(s.buffer.size());
  return m;
}

namespace {

bool send(StreamSocket::Impl& s, std::string_view bytes, bool text) {
  if (!s.socket->next_layer().is_open()) return false;
  s.socket->text(text);
  bool done = false;
  error_code ec;
  s.socket->async_write(net::buffer(bytes.data(), bytes.size()), [&](const error_code& e, std::size_t) {
    ec = e;
    done = true;
  });
  if (!run_until(s.ioc, done, std::chrono::seconds(8))) {
    s.socket->next_layer().close(ec);
    run_until(s.ioc, done, std::chrono::seconds(1));
    return false;
  }
  return !ec;
}

}  // namespace

bool StreamSocket::send_text(std::string_view text) { return send(*impl_, text, true); }
bool StreamSocket::send_binary(std::string_view bytes) { return send(*impl_, bytes, false); }

void StreamSocket::close(bool polite) {
  auto& s = *impl_;
  error_code ec;
  if (!s.socket || !s.socket->next_layer().is_open()) return;
  if (polite && s.socket->is_open()) {
    bool done = false;
    s.socket->async_close(ws::close_reason(), [&](const error_code&) { done = true; });
    run_until(s.ioc, done, std::chrono::milliseconds(500));
  }
  s.socket->next_layer().shutdown(tcp::socket::shutdown_both, ec);
  s.socket->next_layer().close(ec);
  // Lets the cancelled operations finish before their state goes.
  s.ioc.restart();
  s.ioc.run_for(std::chrono::milliseconds(100));
}

Result<std::unique_ptr<StreamSocket>> open_stream_websocket(const StreamEndpoint& endpoint, std::string_view path) {
  auto impl = std::make_unique<StreamSocket::Impl>();
  auto connected = connect_socket(impl->ioc, endpoint);
  if (!connected) return connected.error();
  impl->socket.emplace(std::move(*connected));
  auto& s = *impl;
  const std::string target = endpoint.path_prefix + std::string(path);
  if (endpoint.token) {
    if (!valid_header_value(*endpoint.token)) {
      s.socket->next_layer().close();
      return Failure("invalid HTTP header value for Authorization");
    }
    s.socket->set_option(ws::stream_base::decorator([token = *endpoint.token](ws::request_type& req) {
      req.set(beast::http::field::authorization, "Bearer " + token);
    }));
  }
  ws::response_type reply;
  bool done = false;
  error_code ec;
  s.socket->async_handshake(reply, endpoint.host, target, [&](const error_code& e) {
    ec = e;
    done = true;
  });
  if (!run_until(s.ioc, done, kHandshakeLimit)) {
    s.socket->next_layer().close(ec);
    run_until(s.ioc, done, std::chrono::seconds(1));
    return Failure("stream handshake failed: the handshake timed out");
  }
  if (ec) {
    error_code ignored;
    s.socket->next_layer().close(ignored);
    if (ec == ws::error::upgrade_declined) {
      if (reply.result_int() == 401) return Failure(std::string(kKeyRefused));
      if (reply.result_int() == 503) return Failure(std::string(kSupportNotRunning));
      return Failure("stream handshake failed: the server answered " + std::to_string(reply.result_int()) +
                     " instead of switching to a websocket");
    }
    return Failure("stream handshake failed: " + ec.message());
  }
  s.socket->read_message_max(64u << 20);
  return std::unique_ptr<StreamSocket>(new StreamSocket(std::move(impl)));
}

Result<int> connect_endpoint(const StreamEndpoint& endpoint) {
  net::io_context ioc;
  auto socket = connect_socket(ioc, endpoint);
  if (!socket) return socket.error();
  return socket->release();
}

}  // namespace qc::device
