// The link port's device proxy on any request head: the sniff, the head's reading, the key and
// path checks, and the head sent on to the hub. A request that is forwarded has an allowed path,
// a key that matched and no bare CR, LF or NUL; the hub's head carries no key, one Host (the
// hub's) and, for a plain request, one "Connection: close".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "remote/device_proxy/proxy_head.h"

namespace {

using namespace qc::device_proxy;

constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kHubHost = "127.0.0.1:5000";

[[noreturn]] void broken(const char* what, std::string_view head) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(head.size()), head.data());
  std::abort();
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Every CR is followed by LF, every LF follows a CR, and there is no NUL.
bool clean_lines(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// The stream paths, written out again apart from the proxy's own test of them: the two
// websockets, or one device's MJPEG whose id is one segment that is no dot segment.
bool stream_path(std::string_view path) {
  path = path.substr(0, path.find('?'));
  if (path == "/vendor/serve-emu/ws" || path == "/vendor/serve-sim/helper/ws") return true;
  constexpr std::string_view kSim = "/vendor/serve-sim/helper/", kMjpeg = "/stream.mjpeg";
  if (path.size() <= kSim.size() + kMjpeg.size() || path.substr(0, kSim.size()) != kSim ||
      path.substr(path.size() - kMjpeg.size()) != kMjpeg)
    return false;
  const std::string_view id = path.substr(kSim.size(), path.size() - kSim.size() - kMjpeg.size());
  return id.find('/') == std::string_view::npos && id != "." && id != "..";
}

void check_hub_head(const Verdict& v, std::string_view head) {
  const std::string out = hub_request_head(v, kHubHost);
  if (!out.starts_with("GET " + v.path + " ")) broken("hub head: not the checked path", head);
  if (out.find("\r\n\r\n") != out.size() - 4) broken("hub head: not one head ending once", head);
  if (!clean_lines(out)) broken("hub head: a bare CR, LF or NUL", head);
  int hosts = 0, connections = 0, peer_connections = 0;
  bool close = false;
  std::string_view rest(out);
  rest.remove_prefix(rest.find("\r\n") + 2);
  while (rest.size() > 2) {
    const std::string_view line = rest.substr(0, rest.find("\r\n"));
    rest.remove_prefix(line.size() + 2);
    const auto colon = line.find(": ");
    if (colon == std::string_view::npos) broken("hub head: a line that is no header", head);
    const std::string_view name = line.substr(0, colon), value = line.substr(colon + 2);
    if (same_name(name, "authorization")) broken("hub head: the key went on", head);
    if (same_name(name, "host")) {
      ++hosts;
      if (value != kHubHost) broken("hub head: the peer's Host went on", head);
    }
    if (same_name(name, "connection")) {
      ++connections;
      close = value == "close";
    }
  }
  for (const auto& [name, value] : v.request.headers) peer_connections += same_name(name, "connection");
  if (hosts != 1) broken("hub head: not one Host", head);
  if (v.request.upgrade ? connections != peer_connections : connections != 1 || !close)
    broken("hub head: the Connection headers are not as asked", head);
}

void check_verdict(std::string_view head, std::string_view key) {
  const Verdict v = check_proxy_request(head, key);
  if (v.kind != Verdict::Kind::forward) {
    if (!v.path.empty()) broken("a refused request has a path", head);
    return;
  }
  const auto token = bearer_token(head);
  if (key.empty() || !token || !bearer_key_matches(*token, key)) broken("forwarded without the key", head);
  if (!allowed_hub_path(v.path) || !stream_path(v.path)) broken("forwarded to a path not allowed", head);
  if (v.request.method != "GET" || v.request.malformed) broken("forwarded a request not checked", head);
  if (!clean_lines(head.substr(0, head.find("\r\n\r\n")))) broken("forwarded a bare CR, LF or NUL", head);
  // What the sniff saw of the same head names the proxy too, where its request line fits.
  const auto line_end = head.find("\r\n");
  if (line_end != std::string_view::npos && line_end + 2 <= kSniffBytes && is_device_hub_request(head.substr(0, kSniffBytes)) != Sniff::device)
    broken("forwarded a request the sniff would not hand the proxy", head);
  check_hub_head(v, head);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  const std::string_view peeked = head.substr(0, kSniffBytes);
  if (is_device_hub_request(peeked) == Sniff::need_more &&
      (peeked.find("\r\n") != std::string_view::npos || peeked.size() == kSniffBytes))
    broken("the sniff waits with a whole line or its limit in hand", head);
  const ProxyRequest r = read_proxy_head(head);
  if (r.upgrade && r.headers.empty()) broken("an upgrade without headers", head);
  const auto token = bearer_token(head);
  if (token && token->size() >= size) broken("a key longer than the head", head);
  check_verdict(head, kKey);
  check_verdict(head, "");
  // The head's own key as the link's: the checks behind the key are reached without guessing it.
  if (token && !token->empty()) check_verdict(head, *token);
  return 0;
}
