#pragma once
// The program's tools as its delegation and device modules register them (without handlers), and
// the groups of a thread offered either, delegation first: what the server's tests offer threads.

#include <string>

#include "delegation/delegation_tools.h"
#include "device/device_tools.h"
#include "json/json.h"
#include "mcp/tool_registry.h"

namespace qc::mcp::test {

inline void add_program_tools(ToolRegistry& tools) {
  add_delegation_tools(tools);
  add_device_tools(tools);
}

inline const ToolRegistry& program_tools() {
  static const ToolRegistry tools = [] {
    ToolRegistry r;
    add_program_tools(r);
    return r;
  }();
  return tools;
}

inline ToolGroups groups(bool delegation, bool devices) {
  ToolGroups out;
  if (delegation) out.emplace_back(kDelegationGroup);
  if (devices) out.emplace_back(kDeviceGroup);
  return out;
}

// The definitions and the instructions a thread offered those groups gets.
inline json::Value catalogue(bool delegation, bool devices) {
  return program_tools().definitions(groups(delegation, devices));
}
inline std::string sections(bool delegation, bool devices) {
  return program_tools().instructions(groups(delegation, devices));
}

}  // namespace qc::mcp::test
