#include "browser/browser_launch.h"

#include <cstdlib>

#include "browser/agent_env.h"
#include "browser/browser_tool.h"
#include "store/settings_store.h"

namespace qc::browser {

BrowserLaunchServices BrowserLaunchServices::defaults() {
  BrowserLaunchServices s;
  s.allowed = [](const std::string& project) { return settings_store::agent_browser_for(project); };
  s.find_tool = [] { return find_agent_browser("agent-browser"); };
  s.own_path = []() -> std::optional<std::string> {
    const char* own = std::getenv("PATH");
    return own ? std::optional<std::string>(own) : std::nullopt;
  };
  return s;
}

agents::LaunchContribution browser_launch(BrowserLaunchServices services) {
  agents::LaunchContribution launch;
  launch.prepare = [services = std::move(services)](const agents::LaunchFacts& facts) {
    agents::LaunchAddition addition;
    if (!services.allowed || !services.allowed(facts.project) || !services.find_tool) return addition;
    const auto tool = services.find_tool();
    if (!tool) return addition;
    const std::string session = session_name(facts.thread_id);
    if (!facts.command_line_prompt) {
      addition.paragraph = browser_reminder_paragraph(*tool, session);
      return addition;
    }
    const auto own_path = services.own_path ? services.own_path() : std::nullopt;
    addition.environment = [session, tool = *tool, own_path](process::Environment& env) {
      set_browser_session_env(env, session, tool, own_path);
    };
    addition.paragraph = browser_prompt_paragraph(session);
    return addition;
  };
  return launch;
}

}  // namespace qc::browser
