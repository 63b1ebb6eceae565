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

// An address as the field shows it: controls and the invisible marks that reorder or hide text
// (bidi embeddings, overrides and isolates such as U+202E, zero-width characters, U+FEFF) are
// percent-encoded, as browsers show them, so "…exe\u202Efdp." cannot pass for "….pdf". The
// address still opens the same page.
std::string visible_address(std::string_view url);

}  // namespace qc::browser
