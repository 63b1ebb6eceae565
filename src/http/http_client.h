#pragma once
// One blocking HTTP exchange through Qt Network (TLS certificates verified), bounded as a whole.
// Never on the UI thread: it runs an event loop of its own on the calling thread.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

namespace qc::http {

inline constexpr const char* kUserAgent = "quorline-code/0.1.6";

using Headers = std::vector<std::pair<std::string, std::string>>;

// No answer is read past this by default: a larger one fails.
inline constexpr std::size_t kMaxAnswerBytes = 10u << 20;
std::string answer_too_large_text();

struct Request {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  Headers headers;
  std::optional<std::string> body;  // POST's body, sent as it is
  std::chrono::milliseconds limit{15000};
  std::size_t max_bytes = kMaxAnswerBytes;
  std::string too_large_text = answer_too_large_text();
  // Loopback servers are asked straight, never through a proxy from the environment.
  bool direct = false;
};

// A GET of a loopback server, asked straight.
inline Request loopback_get(std::string url, std::chrono::milliseconds limit) {
  Request request;
  request.url = std::move(url);
  request.limit = limit;
  request.direct = true;
  return request;
}

struct Answer {
  int status = 0;
  std::string body;
};

// The answer of any status, or a text for the user when none came: the client's description
// (name resolution, connection, TLS), "no answer within N s" at the time limit, the request's
// too-large text for a body past its cap. Only http and https addresses are asked; a request with
// credentials in its headers (Authorization, a key or token header) follows redirects only to
// the same origin, and fails on any other.
Result<Answer> send(const Request& request);

}  // namespace qc::http
