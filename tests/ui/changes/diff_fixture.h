#pragma once
// Diff lines for the tables of the changes tests.

#include <cstdint>
#include <optional>
#include <string>

#include "git/diff.h"

namespace qc::transcript::test {

inline git::DiffLine line(git::DiffLineKind kind, std::string text, std::optional<std::uint32_t> old_line,
                          std::optional<std::uint32_t> new_line) {
  return {std::move(text), old_line, new_line, kind};
}

}  // namespace qc::transcript::test
