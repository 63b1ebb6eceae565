#pragma once
// Switching a thread's folder to another ref, or to a new branch, and reading the facts again.

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"
#include "git/project_facts.h"

namespace qc::git {

struct RefSwitchResult {
  Result<std::string> outcome = Failure("not run");  // git's output, or its complaint
  bool create = false;
  std::optional<std::filesystem::path> project;
  std::optional<GitFacts> facts;  // read again whether or not the switch worked
};

// "switch -c <ref>" with `create`, else "switch <ref>" with a leading "origin/" dropped (git then
// makes the local branch that tracks it). A branch of another remote ("upstream/x") switches to
// the local "x", made to track it when there is none. A ref that would read as an option is
// refused.
// Blocks: call it from a job.
RefSwitchResult switch_ref_job(const std::filesystem::path& folder, const std::string& ref, bool create,
                               const std::optional<std::filesystem::path>& project);

// The toast text of a failed switch.
std::string switch_ref_failure_text(const RefSwitchResult& result);

}  // namespace qc::git
