#include "git/source_control_state.h"

#include "jobs/jobs.h"

namespace qc::git {

ToolRow git_install_row(const std::string& label, const std::string& icon, const std::optional<ToolCheck>& check) {
  ToolRow row;
  row.label = label;
  row.icon = icon;
  row.led_id = "tool-" + label;
  if (!check) {
    row.text = "Looking for " + label + "\u2026";
    return row;
  }
  row.placeholder = false;
  row.text = check->status;
  row.version = check->version;
  row.ok = check->ok;
  return row;
}

SourceControlState::SourceControlState(jobs::Jobs& jobs, QObject* parent) : QObject(parent), jobs_(jobs) {}

void SourceControlState::start_git_version_check() {
  if (checking_) return;
  checking_ = true;
  const auto limit_copy = limit;
  // A thread of its own: gh may wait on the network up to the limit, twice.
  jobs_.run_long(
      "source-control-checks", this, [limit_copy] { return run_source_control_checks(limit_copy); },
      [this](std::pair<ToolCheck, ToolCheck> checks) { apply_source_control_checks(std::move(checks)); });
  emit changed();
}

void SourceControlState::ensure_checked() {
  if (!checks_ && !checking_) start_git_version_check();
}

void SourceControlState::apply_source_control_checks(std::pair<ToolCheck, ToolCheck> checks) {
  checks_ = std::move(checks);
  checking_ = false;
  emit changed();
}

ToolRow SourceControlState::git_row() const {
  return git_install_row("Git", "icons/git-branch.svg", checks_ ? std::optional(checks_->first) : std::nullopt);
}

ToolRow SourceControlState::gh_row() const {
  return git_install_row("GitHub", "icons/git-pull-request.svg",
                         checks_ ? std::optional(checks_->second) : std::nullopt);
}

}  // namespace qc::git
