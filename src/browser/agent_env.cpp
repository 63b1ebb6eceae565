#include "browser/agent_env.h"

#include <cstdlib>
#include <vector>

#include "browser/browser_tool.h"

namespace qc::browser {
namespace {

// A path's components: repeated separators and "." after the first component are dropped.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> out;
  if (path.starts_with('/')) out.emplace_back("/");
  std::size_t i = 0;
  while (i <= path.size()) {
    const std::size_t slash = path.find('/', i);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view part = path.substr(i, end - i);
    if (!part.empty() && !(part == "." && !out.empty())) out.push_back(part);
    if (slash == std::string_view::npos) break;
    i = slash + 1;
  }
  return out;
}

}  // namespace

std::string browser_prompt_paragraph(std::string_view session) {
  std::string text =
      "The user's app has a browser panel showing a shared headless browser that you drive with the "
      "`agent-browser` CLI. Its session is `";
  text += session;
  text +=
      "`, already set in AGENT_BROWSER_SESSION, so plain `agent-browser <command>` uses it; don't pass another "
      "--session. The user watches the browser live and may click and type in it too. Core commands: "
      "`agent-browser open <url>`, `agent-browser snapshot -i` (interactive elements with @refs), "
      "`agent-browser click @e2`, `agent-browser fill @e3 \"text\"`, `agent-browser screenshot [path]`, "
      "`agent-browser get url`, `agent-browser back|forward|reload`. `agent-browser skills get core` has the full "
      "guide. Use it to check web pages you build or need to see, and leave the page open when you're done so the "
      "user can look at it.";
  return text;
}

bool same_folder(std::string_view a, std::string_view b) { return components(a) == components(b); }

std::optional<std::string> agent_browser_env(process::Command& command, const std::string& session,
                                             const std::optional<std::string>& tool,
                                             const std::optional<std::string>& own_path) {
  if (!tool) return std::nullopt;
  command.env.set("AGENT_BROWSER_SESSION", session);
  const auto slash = tool->rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = slash == 0 ? std::string("/") : tool->substr(0, slash);
    const std::string path = command.env.get("PATH").value_or(own_path.value_or(std::string()));
    bool found = false;
    std::string_view rest = path;
    while (!found) {
      const auto colon = rest.find(':');
      found = same_folder(rest.substr(0, colon), folder);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    // A folder holding ":" cannot be one element of a PATH.
    if (!found && folder.find(':') == std::string::npos)
      command.env.set("PATH", path.empty() ? folder : path + ":" + folder);
  }
  return browser_prompt_paragraph(session);
}

std::optional<std::string> agent_browser_env(process::Command& command, const std::string& session) {
  const char* own = std::getenv("PATH");
  return agent_browser_env(command, session, find_agent_browser("agent-browser"),
                           own ? std::optional<std::string>(own) : std::nullopt);
}

}  // namespace qc::browser
