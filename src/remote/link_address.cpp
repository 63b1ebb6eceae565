#include "remote/link_address.h"

namespace qc::remote {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// An optional "+" and decimal digits whose value fits 16 bits; leading zeros allowed.
bool is_port(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  std::uint32_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535) return false;
  }
  return true;
}

}  // namespace

std::string normalize_link_address(std::string_view text) {
  const std::string_view t = trim(text);
  const auto colon = t.rfind(':');
  if (colon != std::string_view::npos && is_port(t.substr(colon + 1))) {
    const std::string_view host = t.substr(0, colon);
    // A host with a colon of its own is only an IPv6 literal in brackets.
    const bool host_ok = !host.empty() && (host.find(':') == std::string_view::npos || host.back() == ']');
    if (host_ok) return std::string(t);
  }
  return std::string(t) + ":" + std::to_string(kDefaultLinkPort);
}

PairingInput parse_pairing_input(std::string_view text) {
  std::string_view t = trim(text);
  while (t.starts_with("ws://")) t.remove_prefix(5);
  while (t.starts_with("quorline://")) t.remove_prefix(11);
  PairingInput out;
  const auto slash = t.find('/');
  if (slash == std::string_view::npos) {
    out.address = std::string(t);
    return out;
  }
  out.address = std::string(t.substr(0, slash));
  const std::string_view key = trim(t.substr(slash + 1));
  if (!key.empty()) out.key = std::string(key);
  return out;
}

}  // namespace qc::remote
