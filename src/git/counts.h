#pragma once
// Reading git's decimal counts and counting the lines of files git cannot count itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc::git {

// An unsigned decimal number with at most one leading "+"; none for anything else (git's "-" for
// binary files, an empty field, a lone sign, a value beyond 64 bits).
std::optional<std::uint64_t> parse_count(std::string_view text);
// The same, limited to 32 bits.
std::optional<std::uint32_t> parse_count32(std::string_view text);

// What reading an untracked or uncounted file gives: its bytes when it is a regular file of at
// most 1 MiB (links followed) without a NUL byte; none otherwise.
inline constexpr std::uintmax_t kMaxCountedFileBytes = 1048576;
std::optional<std::string> read_text_file(const std::string& path);

// Newline bytes in `bytes` (a last line without one is not counted).
std::uint64_t count_newlines(std::string_view bytes);

// Lines as the project facts count them: newlines, plus one for a last line without a newline.
std::uint64_t count_lines(std::string_view bytes);

}  // namespace qc::git
