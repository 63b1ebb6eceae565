#pragma once
// Reading HTTP/1.1 requests from, and writing responses to, one client socket of the MCP
// server. Every wait for bytes is bounded by the idle time and ends early when the server
// stops, so neither a silent client nor shutdown can leave the thread stuck.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc::mcp {

inline constexpr std::size_t kLineLimit = 8192;  // request line and each header line
inline constexpr std::size_t kHeaderLimit = 100;
inline constexpr std::size_t kBodyLimit = 16u << 20;

struct RequestHead {
  std::string method;
  std::optional<std::string> token;
  std::uint64_t content_length = 0;
};

enum class HeadFault {
  closed,             // end of input, a read error, a line that is not UTF-8, idle or stopping
  request_line_long,  // 414
  header_line_long,   // 431
  too_many_headers,   // 431
};

// The value of a Content-Length header: an optional "+" and decimal digits, else 0.
std::uint64_t parse_content_length(std::string_view value);

class HttpConnection {
 public:
  // `fd` is the socket (read through a buffer); `write_fd` its second handle for writing;
  // `stop_fd` becomes readable when the server stops. The connection owns both socket handles.
  HttpConnection(int fd, int write_fd, int stop_fd, std::chrono::milliseconds idle);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // Every wait also ends at this moment, however recently a byte came; none lifts it.
  void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) { deadline_ = deadline; }

  // The request line and headers, or why the connection cannot go on.
  struct Head {
    std::optional<RequestHead> head;
    HeadFault fault = HeadFault::closed;
  };
  Head read_head();
  // Exactly `length` bytes, or none when the client went first.
  std::optional<std::string> read_body(std::size_t length);
  // "HTTP/1.1 <status>" with the two headers, then the body; false when the write failed.
  bool respond(std::string_view status, std::string_view body);

 private:
  enum class Line { ok, closed, too_long };
  Line read_line(std::string& line);
  bool wait(short events, int fd);
  bool fill();

  int fd_, write_fd_, stop_fd_;
  std::chrono::milliseconds idle_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  char buffer_[8192];
  std::size_t begin_ = 0, end_ = 0;
};

}  // namespace qc::mcp
