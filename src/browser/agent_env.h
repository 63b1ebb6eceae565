#pragma once
// What an agent process gets to drive its thread's browser: the session in its environment, the
// tool's folder on its PATH, and a paragraph for its system prompt.

#include <optional>
#include <string>
#include <string_view>

#include "process/child_process.h"

namespace qc::browser {

// The system-prompt paragraph for the session (130 bytes before the name, 618 after it).
std::string browser_prompt_paragraph(std::string_view session);

// Sets AGENT_BROWSER_SESSION on the command and, unless the PATH it will get holds the tool's
// folder already, appends that folder to it; returns the paragraph. `tool` is the tool's path
// (none: nothing changes and nothing is returned); `own_path` is this process's PATH, used when
// the command sets none of its own.
std::optional<std::string> agent_browser_env(process::Command& command, const std::string& session,
                                             const std::optional<std::string>& tool,
                                             const std::optional<std::string>& own_path);
// The same with the tool looked up and this process's PATH.
std::optional<std::string> agent_browser_env(process::Command& command, const std::string& session);

// Whether two folders are the same path component by component ("/a/b/" is "/a/b").
bool same_folder(std::string_view a, std::string_view b);

}  // namespace qc::browser
