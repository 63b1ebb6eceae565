#pragma once
// What an agent process gets to drive its thread's browser: the session in its environment, the
// tool's folder on its PATH, and a paragraph for its system prompt.

#include <optional>
#include <string>
#include <string_view>

#include "process/child_process.h"
#include "process/environment.h"

namespace qc::browser {

// The system-prompt paragraph for the session (130 bytes before the name, 618 after it).
std::string browser_prompt_paragraph(std::string_view session);

// The paragraph for an agent whose commands do not see the session variable (jcode): it names
// the tool's path and the session to pass on every command.
std::string browser_reminder_paragraph(std::string_view tool_path, std::string_view session);

// Sets AGENT_BROWSER_SESSION in `env` and, unless the PATH it holds has the tool's folder
// already, appends that folder to it. `tool` is the tool's path; `own_path` is this process's
// PATH, used when `env` sets none of its own.
void set_browser_session_env(process::Environment& env, const std::string& session, const std::string& tool,
                             const std::optional<std::string>& own_path);

// The same on the command, returning the paragraph; with no tool, nothing changes and nothing
// is returned.
std::optional<std::string> agent_browser_env(process::Command& command, const std::string& session,
                                             const std::optional<std::string>& tool,
                                             const std::optional<std::string>& own_path);

// Whether two folders are the same path component by component ("/a/b/" is "/a/b").
bool same_folder(std::string_view a, std::string_view b);

}  // namespace qc::browser
