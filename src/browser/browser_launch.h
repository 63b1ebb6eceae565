#pragma once
// What a thread's agent gets at its launch to drive the thread's browser session: the session in
// its environment and the tool's folder on its PATH, and the paragraph about it for its system
// prompt (for jcode, which sees no such variable, a paragraph that names the tool and session).

#include <functional>
#include <optional>
#include <string>

#include "agents/core/launch_contribution.h"

namespace qc::browser {

struct BrowserLaunchServices {
  // Whether the project lets its agents drive the browser (the agent_browser setting).
  std::function<bool(const std::string& project)> allowed;
  // The tool's path; none when it is not installed.
  std::function<std::optional<std::string>()> find_tool;
  // This process's PATH, used when the agent's environment sets none.
  std::function<std::optional<std::string>()> own_path;

  // The settings store's setting, the tool's search and this process's PATH.
  static BrowserLaunchServices defaults();
};

agents::LaunchContribution browser_launch(BrowserLaunchServices services);

}  // namespace qc::browser
