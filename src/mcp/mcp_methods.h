#pragma once
// The JSON-RPC methods of the MCP server: the handshake, the tool list of the calling thread
// and tool calls, each message already bound to one thread by its token.

#include <functional>
#include <optional>
#include <string>

#include "mcp/tool_call.h"
#include "mcp/tool_registry.h"

namespace qc::mcp {

inline constexpr std::string_view kProtocolVersion = "2025-06-18";

// Carries one tool call to whoever answers it and blocks until the answer.
using ToolCaller = std::function<ToolAnswer(const std::string& thread, std::string name, json::Value arguments)>;

// The response to one message, or none for a notification (anything without an "id"). The
// thread is offered the tools of `groups`.
std::optional<json::Value> handle_mcp_request(const std::string& thread, const json::Value& message,
                                              const ToolRegistry& tools, const ToolGroups& groups,
                                              const ToolCaller& call_tool);

// A tool's answer as an MCP tool result; a screenshot's image data becomes an image part.
json::Value frame_tool_result(ToolAnswer answer);

}  // namespace qc::mcp
