#include "browser/agent_env.h"

#include <vector>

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

std::string browser_reminder_paragraph(std::string_view tool_path, std::string_view session) {
  std::string text =
      "The user's app has a browser panel showing a shared headless browser that you drive with the "
      "`agent-browser` CLI at `";
  text += tool_path;
  text += "`. Its session is `";
  text += session;
  text += "`; pass `--session ";
  text += session;
  text +=
      "` to every command. The user watches the browser live and may click and type in it too. Core commands: "
      "`open <url>`, `snapshot -i` (interactive elements with @refs), `click @e2`, `fill @e3 \"text\"`, "
      "`screenshot [path]`, `get url`, `back|forward|reload`; `skills get core` has the full guide. Use it to "
      "check web pages you build or need to see, and leave the page open when you're done so the user can look "
      "at it. Prefer it over your own browser tool for pages the user should see.";
  return text;
}

bool same_folder(std::string_view a, std::string_view b) { return components(a) == components(b); }

void set_browser_session_env(process::Environment& env, const std::string& session, const std::string& tool,
                             const std::optional<std::string>& own_path) {
  env.set("AGENT_BROWSER_SESSION", session);
  const auto slash = tool.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = slash == 0 ? std::string("/") : tool.substr(0, slash);
    const std::string path = env.get("PATH").value_or(own_path.value_or(std::string()));
    bool found = false;
    std::string_view rest = path;
    while (!found) {
      const auto colon = rest.find(':');
      found = same_folder(rest.substr(0, colon), folder);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    // A folder holding ":" cannot be one element of a PATH.
    if (!found && folder.find(':') == std::string::npos) env.set("PATH", path.empty() ? folder : path + ":" + folder);
  }
}

std::optional<std::string> agent_browser_env(process::Command& command, const std::string& session,
                                             const std::optional<std::string>& tool,
                                             const std::optional<std::string>& own_path) {
  if (!tool) return std::nullopt;
  set_browser_session_env(command.env, session, *tool, own_path);
  return browser_prompt_paragraph(session);
}

}  // namespace qc::browser
