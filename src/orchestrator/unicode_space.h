#pragma once
// Lenient UTF-8 stepping and trimming of Unicode white space for typed settings and agent lines.

#include <string_view>

namespace qc::orchestrator {

// Decodes one character at `pos` (advancing it); an invalid byte decodes as itself.
char32_t next_char(std::string_view text, std::size_t& pos);
// The text without Unicode white space at both ends.
std::string_view trim_unicode(std::string_view text);

}  // namespace qc::orchestrator
