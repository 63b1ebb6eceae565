#pragma once
// The name of one of the program's own MCP tools as an agent's call gives it: bare, or behind the
// prefix the agents put before a server's tools. Low, so that the timeline's texts and the MCP
// server read the same prefixes.
#include <string_view>

namespace qc {

// The name without the one prefix the agents put before our tools ("mcp__quorline-code__" or
// "mcp__quorline_code__"), when it has one.
std::string_view bare_tool_name(std::string_view name);

}  // namespace qc
