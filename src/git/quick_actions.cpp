#include "git/quick_actions.h"

#include "text/white_space.h"

namespace qc::git {

namespace {

bool on_default_branch(const RepoStatus& s, bool open_pr) {
  return open_pr || (s.default_branch && s.branch && *s.default_branch == *s.branch);
}

GitActionHint ready(GitAction a) { return {a, {}, {}}; }
GitActionHint blocked(std::string label, std::string reason) {
  return {std::nullopt, std::move(label), std::move(reason)};
}

constexpr std::string_view kUpToDate = "Branch is up to date. No action needed.";

}  // namespace

GitActionHint git_action_hint(const RepoStatus& s, bool open_pr) {
  if (!s.branch) return blocked("Commit", "Create and checkout a ref before pushing or opening a PR.");
  const bool on_default = on_default_branch(s, open_pr);
  if (!s.files.empty()) {
    if (!s.upstream && !s.has_origin) return ready(GitAction::Commit);
    return ready(on_default ? GitAction::CommitAndPush : GitAction::CommitPushAndPr);
  }
  if (s.upstream) {
    if (s.ahead > 0 && s.behind > 0) return blocked("Sync ref", "Branch has diverged from upstream. Rebase/merge first.");
    if (s.behind > 0) return ready(GitAction::Pull);
    if (s.ahead > 0) return ready(on_default ? GitAction::Push : GitAction::PushAndCreatePr);
    if (on_default || s.ahead_of_default == 0) return blocked("Commit", std::string(kUpToDate));
    return ready(GitAction::CreatePr);
  }
  if (!s.has_origin) return blocked("Push", "Add an \"origin\" remote before pushing.");
  if (open_pr && s.ahead_of_default == 0) return blocked("Commit", std::string(kUpToDate));
  if (s.ahead_of_default > 0) return ready(on_default ? GitAction::Push : GitAction::PushAndCreatePr);
  return blocked("Push", "No local commits to push.");
}

GitActionOptions git_action_options(const RepoStatus& s, bool open_pr) {
  GitActionOptions options;
  const bool clean_and_even = s.branch && s.behind == 0 && s.files.empty() && s.has_origin;
  options.entries.push_back({GitAction::Commit, !s.files.empty()});
  if (s.has_origin) {
    const bool something = s.upstream ? s.ahead > 0 : s.ahead_of_default > 0;
    options.entries.push_back({GitAction::Push, clean_and_even && something});
    if (!open_pr) options.entries.push_back({GitAction::CreatePr, clean_and_even && s.ahead_of_default > 0});
  }
  if (!s.branch)
    options.note = "Detached HEAD: create and check out a branch to enable push and pull request actions.";
  else if (s.behind > 0)
    options.note = "Behind upstream. Pull/rebase first.";
  return options;
}

std::string git_action_disabled_reason(GitAction action, const RepoStatus& s, bool open_pr) {
  if (action == GitAction::Commit) return s.files.empty() ? "No changes to commit." : "";
  if (action != GitAction::Push && action != GitAction::CreatePr) return {};
  if (!s.branch) return "Detached HEAD: check out a branch before pushing.";
  if (s.behind > 0) return "Behind upstream. Pull/rebase first.";
  if (!s.files.empty()) {
    // Untracked files count: a commit that left a new file out still blocks the push.
    const std::size_t n = s.files.size();
    return n == 1 ? "1 file is not committed yet (untracked files count too). Commit it first."
                  : std::to_string(n) + " files are not committed yet (untracked files count too). Commit them first.";
  }
  if (!s.has_origin) return "Add an \"origin\" remote before pushing.";
  if (action == GitAction::Push) {
    if (s.upstream && s.ahead == 0) return "Nothing to push: the branch is even with " + *s.upstream + ".";
    if (!s.upstream && s.ahead_of_default == 0) return "No local commits to push.";
    return {};
  }
  if (open_pr) return "This branch already has an open pull request.";
  if (s.ahead_of_default == 0)
    return "No commits beyond " + (s.default_branch ? *s.default_branch : std::string("the default branch")) +
           " to open a pull request for.";
  return {};
}

std::string git_action_busy_text(GitAction action, std::string_view message) {
  switch (action) {
    case GitAction::Commit:
    case GitAction::CommitAndPush:
    case GitAction::CommitPushAndPr:
      return text::is_blank(message) ? "Generating commit message..." : "Committing...";
    case GitAction::Push:
    case GitAction::PushAndCreatePr: return "Pushing...";
    case GitAction::CreatePr: return "Creating pull request...";
    case GitAction::Pull: return "Pulling latest changes...";
  }
  return {};
}

std::optional<DefaultRefPrompt> default_ref_prompt(GitAction action, const RepoStatus& s) {
  if (action == GitAction::Commit || action == GitAction::Pull) return std::nullopt;
  if (!s.branch || !s.default_branch || *s.branch != *s.default_branch) return std::nullopt;
  const std::string& branch = *s.branch;
  DefaultRefPrompt p;
  p.action = action;
  std::string sentence;
  switch (action) {
    case GitAction::CommitAndPush:
      p.title = "Commit & push to default ref?";
      sentence = "This action will commit and push changes";
      p.continue_label = "Commit & push to " + branch;
      break;
    case GitAction::CommitPushAndPr:
      p.title = "Commit, push & create PR from default ref?";
      sentence = "This action will commit, push, and create a PR";
      p.continue_label = "Commit, push & create PR";
      break;
    case GitAction::Push:
      p.title = "Push to default ref?";
      sentence = "This action will push local commits";
      p.continue_label = "Push to " + branch;
      break;
    default:
      p.title = "Push & create PR from default ref?";
      sentence = "This action will push local commits and create a PR";
      p.continue_label = "Push & create PR";
      break;
  }
  p.body = sentence + " on \"" + branch +
           "\". You can continue on this ref or create a feature ref and run the same action there.";
  return p;
}

std::string elapsed_text(std::uint64_t s) {
  if (s < 60) return std::to_string(s) + "s";
  return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
}

}  // namespace qc::git
