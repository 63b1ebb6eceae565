#pragma once
// The approval card's texts: the title by kind of tool, the detail, the label of an app's tool,
// whether "always allow" is offered and what it would add, and the whole input for the user to
// read before approving.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/timeline_item.h"

namespace qc::dock {

std::string approval_title(std::string_view tool_name);
std::string approval_detail(const item::Tool& tool);
// "server · tool" for an MCP tool; none for other tools.
std::optional<std::string> mcp_label(std::string_view tool_name);
bool has_permission_suggestion(const PermissionRequest& request);
// One line per grant "always allow" would add: "Allow Bash(npm test)", "Allow Read",
// "Accept file edits without asking".
std::vector<std::string> always_allow_grants(const PermissionRequest& request);
// "1/3" while several requests wait; none for one.
std::optional<std::string> approval_counter(std::size_t pending);
// The tool's whole input for the card's expandable section, cut like a tool entry's sections.
std::string approval_full_input(const item::Tool& tool);

}  // namespace qc::dock
