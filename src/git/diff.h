#pragma once
// A unified diff between two trees, read from git and parsed into files and numbered lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace qc::git {

enum class DiffLineKind : std::uint8_t { Hunk = 0, Context = 1, Added = 2, Removed = 3 };

struct DiffLine {
  std::string text;  // a hunk header whole; any other line without its marker
  std::optional<std::uint32_t> old_line;
  std::optional<std::uint32_t> new_line;
  DiffLineKind kind = DiffLineKind::Context;
  bool operator==(const DiffLine&) const = default;
};

// Whether the file came or went with the change; an empty one has no lines to tell it.
enum class DiffFileChange : std::uint8_t { Modified, Added, Deleted };

struct DiffFile {
  std::string path;
  std::vector<DiffLine> lines;
  bool binary = false;
  DiffFileChange change = DiffFileChange::Modified;
  // Its added and removed lines, counted as they are read (a header's totals need no second walk).
  std::uint32_t added = 0;
  std::uint32_t removed = 0;
  bool operator==(const DiffFile&) const = default;
};

// The start of a hunk side: `token` must begin with `sign`; the digits up to the first "," (one
// "+" allowed before them) as a 32-bit number.
std::optional<std::uint32_t> parse_hunk_start(std::string_view token, char sign);

// A diff line is kept to this many bytes (cut at a character, ending in "…").
inline constexpr std::size_t kMaxDiffLineBytes = 4096;

// Parses `git diff` output. With `hide_whitespace`, files left without lines (and neither binary
// nor added or deleted) are dropped.
std::vector<DiffFile> parse_diff(std::string_view output, bool hide_whitespace);

// The diff from tree `base` to tree `head` in `dir`, optionally of one path. Headers are read with
// fixed prefixes and unquoted paths whatever the user's config says. Blocks: call it from a job.
Result<std::vector<DiffFile>> read_diff(const std::string& dir, const std::string& base, const std::string& head,
                                        const std::optional<std::string>& path, bool hide_whitespace);

}  // namespace qc::git
