#pragma once
// The short texts the sidebar draws: the working time, middle-cut labels, the search's case
// folding and message snippets, and draft previews.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clock/ages.h"
#include "core/provider.h"
#include "timeline/timeline_helpers.h"

namespace qc::sidebar {

// The rows' ages and countdowns are the clock's, shared with the palette.
using clock::compact_age;
using clock::time_ago;
using clock::time_until;

// "59s", "1m", "1h 2m" for the seconds a turn has been running.
std::string working_duration_label(std::int64_t seconds);

// Keeps at most `max_chars` characters: the head, "…", the tail.
std::string truncate_middle(std::string_view text, std::size_t max_chars);

// The one case folding of every sidebar match (titles, pull-request numbers, project names,
// message text): each character to its simple lower case, so a folded text has as many
// characters as the original and positions carry over.
std::u32string fold_case(std::string_view text);
// Trimmed of Unicode white space at both ends, then folded.
std::u32string search_query(std::string_view text);

// The snippet around the first user or assistant message that holds the folded query: up to 25
// characters before the match ("…" in front when the text was cut there), 80 characters in
// all, white space runs collapsed. None without a match.
std::optional<std::string> content_match_snippet(const Items& items, const std::u32string& query);

// Whether `haystack` folded holds the already folded `needle`.
bool folded_contains(std::string_view haystack, const std::u32string& needle);

// The first non-blank line of a draft, trimmed; "2 attachments" when it has no text.
std::string draft_preview(std::string_view text, std::size_t attachments);

// Only http and https addresses go to the desktop's opener.
bool is_web_address(std::string_view text);

// "1 terminal process running", "2 terminal processes running".
std::string terminal_processes_text(std::size_t count);

// The agent kind as a row and the hover card name it: "Claude", "Pi", "jcode".
std::string_view provider_label(Provider provider);

}  // namespace qc::sidebar
