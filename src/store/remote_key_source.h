#pragma once

// Internal: new_remote_key with the random source named, so tests can show it fails closed.

#include <optional>
#include <string>

namespace qc {

std::optional<std::string> new_remote_key_from(const char* source, std::string* error);

}  // namespace qc
