#include "ui/chat/view/strip_labels.h"

#include "ui/themes/palette.h"

namespace qc::chat {

StripLabels strip_labels(const StripFacts& f) {
  StripLabels l;
  if (f.environment || f.any_environment) {
    l.environment.shown = true;
    l.environment.interactive = !f.has_items;
    if (f.environment) {
      l.environment.label = *f.environment;
      l.environment.icon = "icons/server.svg";
    } else {
      l.environment.label = f.local_label.empty() ? "This device" : f.local_label;
      l.environment.icon = "icons/laptop.svg";
    }
  }
  if (f.is_repository && !f.is_scratch) {
    l.workspace.shown = true;
    l.workspace.interactive = !f.has_items && (f.on_this_device || !f.exists_on_host);
    if (l.workspace.interactive) {
      if (f.plan_pending) {
        l.workspace.label = "New worktree", l.workspace.icon = "icons/folder-git-2.svg";
      } else if (f.has_worktree) {
        l.workspace.label = "Current worktree", l.workspace.icon = "icons/folder-git.svg";
      } else {
        l.workspace.label = "Current checkout", l.workspace.icon = "icons/folder.svg";
      }
    } else if (f.has_worktree) {
      l.workspace.label = "Worktree", l.workspace.icon = "icons/folder-git.svg";
    } else if (f.preparing || f.plan_pending) {
      l.workspace.label = "New worktree", l.workspace.icon = "icons/folder-git-2.svg";
    } else {
      l.workspace.label = "Local checkout", l.workspace.icon = "icons/folder.svg";
    }
  }
  if (f.is_repository) {
    l.branch.shown = true;
    l.branch.interactive = true;
    l.branch.icon = "icons/git-branch.svg";
    if (f.plan_pending) {
      const auto base = f.plan_base ? f.plan_base : f.project_branch;
      if (!base)
        l.branch.label = "Select ref";
      else if (f.from_origin && !base->starts_with("origin/"))
        l.branch.label = "From origin/" + *base;
      else
        l.branch.label = "From " + *base;
    } else {
      l.branch.label = f.worktree_branch ? *f.worktree_branch : f.project_branch.value_or("Select ref");
    }
  }
  if (f.pr_number) {
    l.pr_shown = true;
    const std::string n = std::to_string(*f.pr_number);
    std::string word = "Draft";
    l.pr_color = &metal::Palette::text_muted;
    if (f.pr_state == "OPEN") word = "Open", l.pr_color = &metal::Palette::success_text;
    // The palette's indigo is the merged pull request's violet.
    if (f.pr_state == "MERGED") word = "Merged", l.pr_color = &metal::Palette::hue_indigo;
    if (f.pr_state == "CLOSED") word = "Closed", l.pr_color = &metal::Palette::danger_text;
    l.pr_label = "#" + n;
    l.pr_tooltip = "PR #" + n + " - " + word;
  }
  return l;
}

}  // namespace qc::chat
