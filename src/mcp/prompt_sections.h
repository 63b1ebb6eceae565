#pragma once
// The system-prompt sections that tell an agent about the workbench's tools.

#include <string>

namespace qc::mcp {

// The subagents section when `delegation`, then the devices section when `devices`, joined by
// a blank line; empty when neither.
std::string orchestrator_prompt_sections(bool delegation, bool devices);

}  // namespace qc::mcp
