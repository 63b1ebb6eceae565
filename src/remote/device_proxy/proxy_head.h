#pragma once
// The device proxy's reading of a request head and its answers, without sockets: the sniff of
// the first bytes, the checks of the key, the method and the path, and the head sent to the hub.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qc::device_proxy {

inline constexpr std::size_t kSniffBytes = 512;
inline constexpr std::size_t kHeadLimit = 16 << 10;
inline constexpr std::string_view kPrefix = "/device-hub";

inline constexpr std::string_view kUnauthorized = "401 Unauthorized";
inline constexpr std::string_view kForbidden = "403 Forbidden";
inline constexpr std::string_view kBadGateway = "502 Bad Gateway";
inline constexpr std::string_view kUnavailable = "503 Service Unavailable";

enum class Sniff { need_more, device, websocket };

// Reads the first bytes a peer sent (at most 512, none consumed): a device request when the
// request line's target begins with "/device-hub/".
Sniff is_device_hub_request(std::string_view peeked);

using Headers = std::vector<std::pair<std::string, std::string>>;

// The header lines after the request line (split at CR LF): a (name, value) pair, both trimmed,
// for each line with a colon; lines without one are skipped.
Headers split_header_lines(std::string_view lines);

// The key of the one "Authorization: Bearer <key>" header of a head; "" when its value does not
// begin with "Bearer "; none when there is no such header or more than one.
std::optional<std::string> bearer_token(std::string_view head);

// Every byte is compared whatever the others were; an empty link key matches nothing.
bool bearer_key_matches(std::string_view token, std::string_view key);

// The stream paths a linked machine may ask of the hub (the query is not looked at).
bool allowed_hub_path(std::string_view path);

struct ProxyRequest {
  std::string method;
  std::string target;
  std::string version = "HTTP/1.1";
  Headers headers;
  bool upgrade = false;  // "Upgrade: websocket"
  // A line holding a bare CR, LF or NUL: what the hub would read there is anybody's guess.
  bool malformed = false;
};

// The head up to and with its blank line, invalid UTF-8 replaced.
ProxyRequest read_proxy_head(std::string_view head);

struct Verdict {
  enum class Kind { unauthorized, forbidden, forward };
  Kind kind = Kind::forbidden;
  ProxyRequest request;
  std::string path;  // the hub's path, query kept, when forwarded
};

Verdict check_proxy_request(std::string_view head, std::string_view key);

// The head the hub gets: the request line with the hub's path, the peer's headers but its Host
// and Authorization, and the hub's Host. A plain request asks the hub to close after its answer,
// so that nothing the peer sends behind it can be read as a request of its own.
std::string hub_request_head(const Verdict& verdict, std::string_view hub_host);

// "127.0.0.1:<port>" of the hub's base URL.
std::string hub_host_of(std::string_view url);

// "HTTP/1.1 <status>" with the reason as a plain text body, and the connection closed.
std::string plain_reply(std::string_view status);

// The status code of a response head's first line, when it has one.
std::optional<int> response_status(std::string_view head);

}  // namespace qc::device_proxy
