#pragma once
// Which git quick action the project panel offers for a work tree, what its dropdown lists, the
// busy text of a running action and the question asked before pushing from the default branch.
// Pure rules over a RepoStatus.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git/git_actions.h"
#include "git/repo_status.h"

namespace qc::git {

// `Ready` runs `action`; otherwise no action can run: `label` names the button, `reason` says why.
struct GitActionHint {
  std::optional<GitAction> ready;
  std::string label;
  std::string reason;
  bool operator==(const GitActionHint&) const = default;
};
GitActionHint git_action_hint(const RepoStatus& status, bool has_open_pull_request);

// The dropdown: Commit, Push and Create PR (those that apply), each enabled or not, and a note
// under them when the branch is detached or behind.
struct GitActionOption {
  GitAction action;
  bool enabled = false;
  bool operator==(const GitActionOption&) const = default;
};
struct GitActionOptions {
  std::vector<GitActionOption> entries;
  std::optional<std::string> note;
  bool operator==(const GitActionOptions&) const = default;
};
GitActionOptions git_action_options(const RepoStatus& status, bool has_open_pull_request);
// Why the dropdown's entry for `action` is disabled, for its tooltip; empty when it is enabled.
std::string git_action_disabled_reason(GitAction action, const RepoStatus& status, bool has_open_pull_request);

// "Generating commit message..." for a commit without a message, "Committing..." with one, and
// the fixed text of each other kind.
std::string git_action_busy_text(GitAction action, std::string_view message);

// Asked before an action other than Commit and Pull pushes from the default branch.
struct DefaultRefPrompt {
  std::string title;
  std::string body;
  std::string continue_label;
  GitAction action = GitAction::Push;
  bool operator==(const DefaultRefPrompt&) const = default;
};
// None when the action does not ask: Commit, Pull, a detached HEAD, an unknown default branch or
// another branch.
std::optional<DefaultRefPrompt> default_ref_prompt(GitAction action, const RepoStatus& status);

// "{}s" below a minute, else "{}m {}s".
std::string elapsed_text(std::uint64_t seconds);

}  // namespace qc::git
