#include "mcp/http_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::mcp {
namespace {

// The first word of a line of valid UTF-8, words separated by Unicode white space.
std::string first_word(std::string_view line) {
  line = text::trim(line);
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t len = text::utf8_sequence_length(line, at);
    if (len == 0) break;
    std::string_view ch = line.substr(at, len);
    if (text::trim(ch).empty()) break;
    at += len;
  }
  return std::string(line.substr(0, at));
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool name_is(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (ascii_lower(name[i]) != lower[i]) return false;
  return true;
}

}  // namespace

std::uint64_t parse_content_length(std::string_view value) {
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return 0;
  std::uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return 0;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (n > (UINT64_MAX - digit) / 10) return 0;
    n = n * 10 + digit;
  }
  return n;
}

HttpConnection::HttpConnection(int fd, int write_fd, int stop_fd, std::chrono::milliseconds idle)
    : fd_(fd), write_fd_(write_fd), stop_fd_(stop_fd), idle_(idle) {}

HttpConnection::~HttpConnection() {
  ::close(write_fd_);
  ::close(fd_);
}

bool HttpConnection::wait(short events, int fd) {
  pollfd fds[2] = {{fd, events, 0}, {stop_fd_, POLLIN, 0}};
  for (;;) {
    auto timeout = idle_;
    if (deadline_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      timeout = std::min(timeout, left);
    }
    const int n = ::poll(fds, 2, static_cast<int>(timeout.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // idle for too long, or poll failed
    if (fds[1].revents) return false;
    return true;
  }
}

bool HttpConnection::fill() {
  if (begin_ == end_) begin_ = end_ = 0;
  if (end_ == sizeof buffer_) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    if (!wait(POLLIN, fd_)) return false;
    const ssize_t n = ::recv(fd_, buffer_ + end_, sizeof buffer_ - end_, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return false;
    end_ += static_cast<std::size_t>(n);
    return true;
  }
}

HttpConnection::Line HttpConnection::read_line(std::string& line) {
  line.clear();
  for (;;) {
    const char* start = buffer_ + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1 : end_ - begin_;
    if (line.size() + take > kLineLimit) return Line::too_long;
    line.append(start, take);
    begin_ += take;
    if (lf) return text::is_valid_utf8(line) ? Line::ok : Line::closed;
    if (!fill()) return Line::closed;
  }
}

HttpConnection::Head HttpConnection::read_head() {
  Head out;
  std::string line;
  switch (read_line(line)) {
    case Line::closed: return out;
    case Line::too_long: out.fault = HeadFault::request_line_long; return out;
    case Line::ok: break;
  }
  RequestHead head;
  head.method = first_word(line);
  for (std::size_t count = 0;; ++count) {
    switch (read_line(line)) {
      case Line::closed: return out;
      case Line::too_long: out.fault = HeadFault::header_line_long; return out;
      case Line::ok: break;
    }
    const std::string_view trimmed = text::trim(line);
    if (trimmed.empty()) break;
    if (count >= kHeaderLimit) {
      out.fault = HeadFault::too_many_headers;
      return out;
    }
    const auto colon = trimmed.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = text::trim(trimmed.substr(0, colon));
    const std::string_view value = text::trim(trimmed.substr(colon + 1));
    if (name_is(name, "authorization")) {
      constexpr std::string_view scheme = "Bearer ";
      head.token.reset();
      if (value.starts_with(scheme)) head.token = std::string(value.substr(scheme.size()));
    } else if (name_is(name, "content-length")) {
      head.content_length = parse_content_length(value);
    }
  }
  out.head = std::move(head);
  return out;
}

std::optional<std::string> HttpConnection::read_body(std::size_t length) {
  std::string body;
  body.resize(length);
  std::size_t got = std::min(length, end_ - begin_);
  std::memcpy(body.data(), buffer_ + begin_, got);
  begin_ += got;
  while (got < length) {
    if (!wait(POLLIN, fd_)) return std::nullopt;
    const ssize_t n = ::recv(fd_, body.data() + got, length - got, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return body;
}

bool HttpConnection::respond(std::string_view status, std::string_view body) {
  const std::string head = "HTTP/1.1 " + std::string(status) +
                           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n";
  for (std::string_view part : {std::string_view(head), body}) {
    while (!part.empty()) {
      const ssize_t n = ::send(write_fd_, part.data(), part.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!wait(POLLOUT, write_fd_)) return false;
        continue;
      }
      if (n <= 0) return false;
      part.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return true;
}

}  // namespace qc::mcp
