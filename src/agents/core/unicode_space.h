#pragma once
// Lenient UTF-8 stepping through typed launch arguments.

#include <string_view>

namespace qc::agents {

// Decodes one character at `pos` (advancing it); an invalid byte decodes as itself.
char32_t next_char(std::string_view text, std::size_t& pos);

}  // namespace qc::agents
