#pragma once
// Whether the two outside programs the git features need are usable: git, and the GitHub client
// gh (pull requests for the quick actions and auto-settle). Headless; each program run is bounded.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qc::git {

struct ToolCheck {
  std::string status;                  // the row's description
  std::optional<std::string> version;  // none when it cannot be read
  bool ok = false;                     // drives the status light
  bool operator==(const ToolCheck&) const = default;
};

// A check that hangs (gh asking a slow network for the login) ends at this limit and reads as
// the program's failure, like the catalog's version probes.
inline constexpr std::chrono::milliseconds kCheckLimit{10'000};

// The program's standard output (invalid UTF-8 replaced, trimmed) when it exits 0 within the
// limit; none when it cannot start, fails or runs past the limit.
std::optional<std::string> run_program_output(const std::string& program, const std::vector<std::string>& args,
                                              std::chrono::milliseconds limit = kCheckLimit);

// "git version 2.39.5" gives "2.39.5": every leading "git version " removed from the trimmed text.
std::string git_version_from_output(std::string_view output);
// The third word of the first line of "gh --version" ("gh version 2.23.0 (2023-02-08)"); none
// with fewer words.
std::optional<std::string> gh_version_from_output(std::string_view output);

// The texts of the rows.
inline constexpr std::string_view kGitMissing = "Not available on this machine.";
inline constexpr std::string_view kGitAvailable = "Available";
inline constexpr std::string_view kGhMissing = "Install the GitHub CLI (gh) to check pull requests for auto-settle.";
inline constexpr std::string_view kGhNotAuthenticated = "Not authenticated. Run gh auth login.";

ToolCheck check_git(std::chrono::milliseconds limit = kCheckLimit);
ToolCheck check_gh(std::chrono::milliseconds limit = kCheckLimit);

// git first, then gh, one after the other. Blocks: run it from a job.
std::pair<ToolCheck, ToolCheck> run_source_control_checks(std::chrono::milliseconds limit = kCheckLimit);

}  // namespace qc::git
