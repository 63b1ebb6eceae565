#pragma once
// Diff lines for the tables of the changes tests.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "git/diff.h"

namespace qc::transcript::test {

// A line's text points into storage that outlives it, as a parsed diff's does: here the texts
// made for the tests are kept for the whole run.
inline git::DiffLine line(git::DiffLineKind kind, std::string text, std::optional<std::uint32_t> old_line,
                          std::optional<std::uint32_t> new_line) {
  static std::deque<std::string> texts;
  return {texts.emplace_back(std::move(text)), old_line, new_line, kind};
}

}  // namespace qc::transcript::test
