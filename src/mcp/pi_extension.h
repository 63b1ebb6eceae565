#pragma once
// The extension file that gives Pi the workbench's tools: Pi loads it at start, it asks the
// MCP server named in its environment for the instructions and the thread's tools, and
// forwards each call.

#include <filesystem>
#include <optional>
#include <string>

#include "mcp/tool_registry.h"

namespace qc::mcp {

// The file's text: the built-in template with the environment variable names and the names of
// all the registry's tools filled in. The same for every thread.
std::string pi_extension_content(const ToolRegistry& tools);

// Writes `<data_dir>/pi/quorline-code.js` when its content differs and returns its path. The
// folder is private (0700) and must be a real folder of ours; the file is replaced whole by a
// rename, so a Pi starting meanwhile reads the old file or the new one, never half of one.
std::optional<std::filesystem::path> write_pi_extension(const std::filesystem::path& data_dir,
                                                        const ToolRegistry& tools);

}  // namespace qc::mcp
