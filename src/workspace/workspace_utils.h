#pragma once
// Small per-thread tests and texts the workspace runs over all threads, and a project's badge:
// the stable text number behind its colour and the monogram on it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/worktree.h"

namespace qc {

// SipHash-1-3 with a zero key over the text's UTF-8 bytes and one byte 0xFF: the same number for
// the same text on every run and machine (not a security measure).
std::uint64_t stable_str_hash(std::string_view text);

// The monogram of a project name: "my-app" MA, "api" AP, "web 2" WE, "--" "?".
std::string initials(std::string_view name);

// Full Unicode lower casing of UTF-8 text.
std::string lowercase_text(std::string_view text);

// The sidebar search test of one thread. `query` is already trimmed and lower-cased by the
// caller; empty matches everything. The title is tried first, then the project's name.
bool thread_matches_search(std::string_view query, std::string_view title, std::string_view project_name);

// The part of one thread in the tick's pull-request pass.
struct PrPassTarget {
  std::string repo;
  std::string branch;
};
// None for a thread without a worktree or a settled one.
std::optional<PrPassTarget> pr_pass_target(const std::optional<Worktree>& worktree, bool settled);

}  // namespace qc
