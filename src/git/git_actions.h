#pragma once
// The git quick actions: each kind's label and icon, and the fallbacks of the runner that
// carries them out.

#include <cstdint>
#include <string>
#include <string_view>

namespace qc::git {

// 0 commit, 1 commit and push, 2 commit, push and PR, 3 push, 4 push and create PR, 5 create PR,
// 6 pull.
enum class GitAction : std::uint8_t { Commit, CommitAndPush, CommitPushAndPr, Push, PushAndCreatePr, CreatePr, Pull };
std::string_view git_action_label(GitAction action);
std::string_view git_action_icon(GitAction action);

// The base branch of pull-request steps when the repository names no default branch.
inline std::string default_base_branch() { return "main"; }
// The commit message when none was typed or generated.
inline std::string fallback_commit_message() { return "Update files"; }
// The text after its last "/" (the whole text without one; empty after a final "/").
std::string_view last_path_segment(std::string_view text);

}  // namespace qc::git
