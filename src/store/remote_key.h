#pragma once

#include <optional>
#include <string>

namespace qc {

// A new link key: 24 bytes from /dev/urandom as 48 lowercase hex digits. Fails closed: when the
// random source cannot be read there is no key (never a weaker fallback), and `error` says why.
std::optional<std::string> new_remote_key(std::string* error = nullptr);

}  // namespace qc
