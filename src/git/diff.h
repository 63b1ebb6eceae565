#pragma once
// A unified diff between two trees, read from git and parsed into files and numbered lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::git {

enum class DiffLineKind : std::uint8_t { Hunk = 0, Context = 1, Added = 2, Removed = 3 };

struct DiffLine {
  // A hunk header whole; any other line without its marker. It points into the parsed output,
  // which every file of the diff keeps alive (`DiffFile::storage`).
  std::string_view text;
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
  // The text the lines point into, shared by the files of one parse (none for literal lines).
  std::shared_ptr<const std::string> storage;
  bool operator==(const DiffFile& o) const {
    return path == o.path && lines == o.lines && binary == o.binary && change == o.change && added == o.added &&
           removed == o.removed;
  }
};

// The start of a hunk side: `token` must begin with `sign`; the digits up to the first "," (one
// "+" allowed before them) as a 32-bit number.
std::optional<std::uint32_t> parse_hunk_start(std::string_view token, char sign);

// A diff line is kept to this many bytes (cut at a character, ending in "…").
inline constexpr std::size_t kMaxDiffLineBytes = 4096;

// Parses `git diff` output, which the files keep as their lines' text. With `hide_whitespace`,
// files left without lines (and neither binary nor added or deleted) are dropped. With `jobs`, a
// large output parses in stretches spread over them.
std::vector<DiffFile> parse_diff(std::string output, bool hide_whitespace, jobs::Jobs* jobs = nullptr);

// The diff from tree `base` to tree `head` in `dir`, optionally of one path. Headers are read with
// fixed prefixes and unquoted paths whatever the user's config says. Blocks: call it from a job.
Result<std::vector<DiffFile>> read_diff(const std::string& dir, const std::string& base, const std::string& head,
                                        const std::optional<std::string>& path, bool hide_whitespace,
                                        jobs::Jobs* jobs = nullptr);

}  // namespace qc::git
