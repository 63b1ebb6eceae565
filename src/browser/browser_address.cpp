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

namespace {

bool hidden_or_reordering(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || c == 0x061c || c == 0x180e ||
         (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) ||
         c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb);
}

}  // namespace

std::string visible_address(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (std::size_t i = 0; i < url.size();) {
    const auto lead = static_cast<unsigned char>(url[i]);
    const std::size_t len = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (i + len > url.size()) {
      out.append(url.substr(i));
      break;
    }
    char32_t c = len == 1 ? lead : lead & (0xff >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(url[i + k]) & 0x3f);
    if (hidden_or_reordering(c)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      for (std::size_t k = 0; k < len; ++k) {
        const auto b = static_cast<unsigned char>(url[i + k]);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
    } else {
      out.append(url.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace qc::browser
