#pragma once
// The Unicode White_Space set over UTF-8 text.

#include <string_view>

namespace qc::orchestrator {

bool is_unicode_space(char32_t c);
// Decodes one character at `pos` (advancing it); an invalid byte decodes as itself.
char32_t next_char(std::string_view text, std::size_t& pos);
// The text without Unicode white space at both ends.
std::string_view trim_unicode(std::string_view text);

}  // namespace qc::orchestrator
