#pragma once
// What the user typed in the browser panel's address field, made into an address to open.

#include <optional>
#include <string>
#include <string_view>

namespace qc::browser {

// Trimmed; kept as typed when it holds "://" or starts with "about:", "data:", "file:" or
// "chrome:"; otherwise "http://" for a loopback or unspecified host ("localhost", "0.0.0.0",
// "[::1]", "127.…", "….localhost", a port allowed) and "https://" for any other, before the whole
// trimmed text. None for blank text. No search fallback: any text becomes an address.
std::optional<std::string> normalize_browser_address(std::string_view typed);

}  // namespace qc::browser
