#include "ui/chat/view/setup_panel.h"

#include "ui/chat/composer/formats.h"
#include "ui/themes/palette.h"

namespace qc::chat {
namespace {

std::string seconds_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(b - a).count();
  return format_elapsed(s > 0 ? static_cast<std::uint64_t>(s) : 0);
}

}  // namespace

SetupPanel setup_panel(const git::WorktreeSetup& setup, bool preparing, std::chrono::steady_clock::time_point now,
                       const std::string& home) {
  static const char* names[] = {"Fetch base branch", "Check out files", "Init submodules", "Start agent"};
  SetupPanel p;
  p.running = preparing;
  if (preparing)
    p.title = "Setting up worktree…";
  else if (!setup.stopped && setup.choice == git::SetupChoice::Proceed)
    p.title = setup.error ? "Worktree setup failed" : "Worktree ready";
  else
    p.title = "Worktree setup cancelled";
  p.failed_colour = !preparing && setup.error.has_value();
  p.elapsed = seconds_between(setup.started, now);
  for (const auto& step : setup.steps) {
    SetupStepRow row;
    row.name = step.id < 4 ? names[step.id] : "";
    row.state = step.state;
    switch (step.state) {
      case git::SetupState::Pending: row.icon = "icons/circle.svg"; break;
      case git::SetupState::Running: break;
      case git::SetupState::Done: row.icon = "icons/check.svg"; break;
      case git::SetupState::Failed: row.icon = "icons/close.svg"; break;
      case git::SetupState::Skipped: row.icon = "icons/minus.svg"; break;
    }
    if (step.state == git::SetupState::Skipped)
      row.time = "skipped";
    else if (step.state != git::SetupState::Pending && step.started)
      row.time = seconds_between(*step.started, step.finished.value_or(now));
    p.steps.push_back(std::move(row));
  }
  if (!preparing) p.error = setup.error;
  if (setup.branch) p.details.emplace_back("Branch", *setup.branch);
  p.details.emplace_back("Base", setup.base);
  if (setup.path) {
    std::string path = *setup.path;
    if (!home.empty() && (path == home || path.starts_with(home + "/"))) path = "~" + path.substr(home.size());
    p.details.emplace_back("Path", path);
  }
  return p;
}

metal::Hsla setup_step_color(const metal::Palette& p, git::SetupState state) {
  switch (state) {
    case git::SetupState::Failed: return p.danger_text;
    case git::SetupState::Running: return p.text_secondary;
    case git::SetupState::Pending: return metal::with_alpha(p.text_muted, 0.4f);
    case git::SetupState::Done:
    case git::SetupState::Skipped: break;
  }
  return p.text_muted;
}

}  // namespace qc::chat
