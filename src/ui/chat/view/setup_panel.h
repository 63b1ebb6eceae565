#pragma once
// The worktree setup panel above the composer: its title, the steps with their state and time,
// the error and the details, from the session's setup record.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "git/worktree_flow.h"
#include "ui/themes/color.h"

namespace qc::metal {
struct Palette;
}

namespace qc::chat {

struct SetupStepRow {
  std::string name;  // "Fetch base branch", …
  git::SetupState state = git::SetupState::Pending;
  std::string icon;  // none while running (a light stands there)
  std::optional<std::string> time;
};

struct SetupPanel {
  std::string title;
  bool failed_colour = false;  // the title in the danger colour
  bool running = false;
  std::string elapsed;
  std::vector<SetupStepRow> steps;
  std::optional<std::string> error;
  std::vector<std::pair<std::string, std::string>> details;  // label, value
};

SetupPanel setup_panel(const git::WorktreeSetup& setup, bool preparing, std::chrono::steady_clock::time_point now,
                       const std::string& home);

// A step's icon and name: red when it failed, brighter while it runs, faint before it starts.
metal::Hsla setup_step_color(const metal::Palette& palette, git::SetupState state);

}  // namespace qc::chat
