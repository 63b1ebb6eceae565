#include "remote/device_proxy/proxy_head.h"

#include "text/ascii_case.h"
#include "text/utf8.h"

namespace qc::device_proxy {

namespace {

constexpr std::string_view kSpaces = " \t\v\f";

bool is_space(char c) { return kSpaces.find(c) != std::string_view::npos; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && is_space(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_space(line[at])) ++at;
    if (at > start) out.push_back(line.substr(start, at - start));
  }
  return out;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  for (;;) {
    const auto end = text.find("\r\n");
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 2);
  }
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (text::ascii_lower(a[i]) != text::ascii_lower(b[i])) return false;
  return true;
}

bool loose_byte(std::string_view line) { return line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

Sniff is_device_hub_request(std::string_view peeked) {
  const auto end = peeked.find("\r\n");
  if (end == std::string_view::npos) return peeked.size() >= kSniffBytes ? Sniff::websocket : Sniff::need_more;
  const std::string line = text::utf8_lossy(peeked.substr(0, end));
  const auto parts = words(line);
  if (parts.size() < 2) return Sniff::websocket;
  const std::string_view target = parts[1];
  return target.starts_with(kPrefix) && target.substr(kPrefix.size()).starts_with('/') ? Sniff::device
                                                                                        : Sniff::websocket;
}

Headers split_header_lines(std::string_view lines) {
  Headers out;
  for (std::string_view line : lines_of(lines)) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    out.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  }
  return out;
}

std::optional<std::string> bearer_token(std::string_view head) {
  const auto end = head.find("\r\n\r\n");
  const std::string_view before = head.substr(0, end);
  const auto first = before.find("\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  std::optional<std::string> token;
  for (const auto& [name, value] : split_header_lines(before.substr(first + 2))) {
    if (!same_name(name, "authorization")) continue;
    // Two of them is no answer at all.
    if (token) return std::nullopt;
    token = value.starts_with("Bearer ") ? value.substr(7) : std::string();
  }
  return token;
}

bool bearer_key_matches(std::string_view token, std::string_view key) {
  if (key.empty() || token.size() != key.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(token[i] ^ key[i]);
  return diff == 0;
}

bool allowed_hub_path(std::string_view path) {
  path = path.substr(0, path.find('?'));
  if (path == "/vendor/serve-sim/helper/ws" || path == "/vendor/serve-emu/ws") return true;
  constexpr std::string_view kSim = "/vendor/serve-sim/helper/";
  constexpr std::string_view kMjpeg = "/stream.mjpeg";
  if (!path.starts_with(kSim) || !path.ends_with(kMjpeg) || path.size() <= kSim.size() + kMjpeg.size()) return false;
  const std::string_view id = path.substr(kSim.size(), path.size() - kSim.size() - kMjpeg.size());
  // A dot segment names no device, and a hub that tidies its paths would leave the helper's folder.
  return id.find('/') == std::string_view::npos && id != "." && id != "..";
}

ProxyRequest read_proxy_head(std::string_view head) {
  ProxyRequest r;
  const std::string text = text::utf8_lossy(head.substr(0, head.find("\r\n\r\n")));
  const auto lines = lines_of(text);
  for (std::string_view line : lines) r.malformed = r.malformed || loose_byte(line);
  const auto parts = words(lines.front());
  if (!parts.empty()) r.method = parts[0];
  if (parts.size() > 1) r.target = parts[1];
  if (parts.size() > 2) r.version = parts[2];
  const auto first = std::string_view(text).find("\r\n");
  if (first != std::string_view::npos) r.headers = split_header_lines(std::string_view(text).substr(first + 2));
  for (const auto& [name, value] : r.headers)
    if (same_name(name, "upgrade") && same_name(value, "websocket")) r.upgrade = true;
  return r;
}

Verdict check_proxy_request(std::string_view head, std::string_view key) {
  Verdict v;
  const auto token = bearer_token(head);
  if (!token || !bearer_key_matches(*token, key)) {
    v.kind = Verdict::Kind::unauthorized;
    return v;
  }
  v.request = read_proxy_head(head);
  const std::string& target = v.request.target;
  if (target.size() >= kPrefix.size() && target.starts_with(kPrefix)) v.path = target.substr(kPrefix.size());
  if (v.request.malformed || v.request.method != "GET" || !allowed_hub_path(v.path)) {
    v.path.clear();
    return v;
  }
  v.kind = Verdict::Kind::forward;
  return v;
}

std::string hub_request_head(const Verdict& verdict, std::string_view hub_host) {
  const ProxyRequest& r = verdict.request;
  std::string out = r.method + " " + verdict.path + " " + r.version + "\r\n";
  for (const auto& [name, value] : r.headers) {
    if (same_name(name, "host") || same_name(name, "authorization")) continue;
    if (!r.upgrade && same_name(name, "connection")) continue;
    out += name + ": " + value + "\r\n";
  }
  if (!r.upgrade) out += "Connection: close\r\n";
  out += "Host: " + std::string(hub_host) + "\r\n\r\n";
  return out;
}

std::string hub_host_of(std::string_view url) {
  if (url.starts_with("http://")) url.remove_prefix(7);
  return std::string(url);
}

std::string plain_reply(std::string_view status) {
  const auto space = status.find(' ');
  const std::string_view reason = space == std::string_view::npos ? std::string_view() : status.substr(space + 1);
  return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(reason.size()) + "\r\nConnection: close\r\n\r\n" + std::string(reason);
}

std::optional<int> response_status(std::string_view head) {
  const auto parts = words(head.substr(0, head.find("\r\n")));
  if (parts.size() < 2 || !parts[0].starts_with("HTTP/") || parts[1].size() != 3) return std::nullopt;
  int code = 0;
  for (char c : parts[1]) {
    if (c < '0' || c > '9') return std::nullopt;
    code = code * 10 + (c - '0');
  }
  return code;
}

}  // namespace qc::device_proxy
