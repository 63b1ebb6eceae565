#include "git/git_actions.h"

#include <array>

namespace qc::git {

namespace {

struct GitActionEntry {
  std::string_view label;
  std::string_view icon;
};

constexpr std::array<GitActionEntry, 7> kGitActions{{
    {"Commit", "icons/git-commit-horizontal.svg"},
    {"Commit & push", "icons/cloud-upload.svg"},
    {"Commit, push & PR", "icons/git-pull-request.svg"},
    {"Push", "icons/cloud-upload.svg"},
    {"Push & create PR", "icons/git-pull-request.svg"},
    {"Create PR", "icons/git-pull-request.svg"},
    {"Pull", "icons/cloud-download.svg"},
}};

}  // namespace

std::string_view git_action_label(GitAction action) { return kGitActions[static_cast<std::size_t>(action)].label; }
std::string_view git_action_icon(GitAction action) { return kGitActions[static_cast<std::size_t>(action)].icon; }

std::string_view last_path_segment(std::string_view text) {
  const auto slash = text.rfind('/');
  return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

}  // namespace qc::git
