#pragma once
// Small text helpers for display texts: cutting by characters (Unicode scalar values, never
// bytes), trimming Unicode white space and splitting lines. Inputs are UTF-8.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/white_space.h"  // trim, is_blank

namespace qc::text {

// The first `max_chars` characters of the text.
std::string_view cut_chars(std::string_view text, std::size_t max_chars);
std::size_t char_count(std::string_view text);

// The text cut to at most `max_bytes` bytes, at a character boundary, ending in "…" when cut
// (the ellipsis counted in). For texts the program keeps and shows whose length it doesn't choose.
std::string cut_bytes(std::string text, std::size_t max_bytes);

// Split at "\n", dropping one "\r" before each line feed.
std::vector<std::string_view> split_lines(std::string_view text);
// The last `count` lines, joined by "\n" (a final line feed ends the last line; "\r" dropped as
// above): the tail of a log or an error stream for a message.
std::string last_lines(std::string_view text, std::size_t count);
// The first line (split_lines) that is not blank, trimmed; empty when there is none.
std::string_view first_nonblank_line(std::string_view text);

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

}  // namespace qc::text
