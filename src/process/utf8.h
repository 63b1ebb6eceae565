#pragma once
// UTF-8 checks for text read from child processes.

#include <string>
#include <string_view>

namespace qc::process {

bool is_valid_utf8(std::string_view bytes);
// Replaces each maximal invalid subsequence with U+FFFD; valid input is returned unchanged.
std::string sanitize_utf8(std::string bytes);

}  // namespace qc::process
