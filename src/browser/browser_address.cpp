#include "browser/browser_address.h"

#include "text/white_space.h"

namespace qc::browser {
namespace {

bool loopback_host(std::string_view host) {
  return host == "localhost" || host == "0.0.0.0" || host == "[::1]" || host.starts_with("127.") ||
         host.ends_with(".localhost");
}

}  // namespace

std::optional<std::string> normalize_browser_address(std::string_view typed) {
  const std::string_view text = text::trim(typed);
  if (text.empty()) return std::nullopt;
  if (text.find("://") != std::string_view::npos) return std::string(text);
  for (std::string_view prefix : {"about:", "data:", "file:", "chrome:"})
    if (text.starts_with(prefix)) return std::string(text);
  std::string_view host = text.substr(0, text.find_first_of("#/?"));
  // A port: the digits after the last ":" (none at all count too).
  if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (port.find_first_not_of("0123456789") == std::string_view::npos) host = host.substr(0, colon);
  }
  return std::string(loopback_host(host) ? "http://" : "https://") + std::string(text);
}

}  // namespace qc::browser
