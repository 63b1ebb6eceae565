#pragma once
// The changes panel's rules without a window: how counts and file icons are written, and which
// rows a diff of one turn lays out (file headers, lines in one column or two, the "more lines"
// note), with one line budget shared by all files so a huge diff stays cheap to draw.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "git/diff.h"

namespace qc::transcript {

// 999, 1k, 1.2k, 12.3k: below 1000 plain, else thousands with one decimal (".0" dropped).
std::string format_count(std::uint64_t n);
// "icons/file-code.svg", "icons/file-text.svg" or "icons/file.svg" by the path's extension.
std::string_view file_icon_for(std::string_view path);
// "{n} changed files" for a whole turn (also for one), the path for one file.
std::string diff_title(std::size_t turn_files, const std::optional<std::string>& path);

inline constexpr std::size_t kDiffLineBudget = 4000;

enum class DiffRowKind : std::uint8_t { File, Line, Pair, Binary, More, EmptyFile };

struct DiffSide {
  std::string text;
  std::optional<std::uint32_t> number;
  git::DiffLineKind kind = git::DiffLineKind::Context;
  bool operator==(const DiffSide&) const = default;
};

struct DiffRow {
  DiffRowKind kind = DiffRowKind::Line;
  std::size_t file = 0;  // index in the diff's file list
  // File: the path, collapsed flag and counts (none for a binary file).
  std::string path;
  bool collapsed = false;
  std::optional<std::uint64_t> added, removed;
  // Line: one diff line (a hunk header is drawn across the row).
  git::DiffLine line;
  // Pair: the old and the new half (a missing half is a filler).
  std::optional<DiffSide> old_side, new_side;
  // EmptyFile: whether the empty file came or went.
  git::DiffFileChange change = git::DiffFileChange::Modified;
  // More: how many lines the budget left out.
  std::size_t more = 0;
  // Width of the number cells of this file, in digits (at least 1).
  int digits = 1;
};

// Side-by-side pairing: a hunk line stays whole; context pairs with itself; a run of removed
// lines then a run of added ones pair up row by row, the shorter run padded with gaps.
struct SidePair {
  std::optional<git::DiffLine> full;
  std::optional<git::DiffLine> old_line, new_line;
};
std::vector<SidePair> pair_side_by_side(const std::vector<git::DiffLine>& lines);

// The rows of the diff in list order: each file's header, then (unless collapsed) its first
// lines within what is left of the budget and a "more" row for the rest.
std::vector<DiffRow> diff_rows(const std::vector<git::DiffFile>& files, const std::set<std::string>& collapsed,
                               bool side_by_side, std::size_t budget = kDiffLineBudget);

}  // namespace qc::transcript
