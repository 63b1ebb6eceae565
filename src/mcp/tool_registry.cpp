#include "mcp/tool_registry.h"

#include <algorithm>

#include "timeline/tool_names.h"

namespace qc::mcp {
namespace {

bool listed(const ToolGroups& groups, std::string_view name) {
  return std::find(groups.begin(), groups.end(), name) != groups.end();
}

}  // namespace

std::string_view bare_tool_name(std::string_view name) { return qc::bare_tool_name(name); }

bool ToolRegistry::has_group(std::string_view name) const {
  return std::any_of(groups_.begin(), groups_.end(), [&](const ToolGroup& g) { return g.name == name; });
}

bool ToolRegistry::add_group(ToolGroup group) {
  if (sealed_ || has_group(group.name)) return false;
  groups_.push_back(std::move(group));
  return true;
}

bool ToolRegistry::add(Tool tool) {
  if (sealed_ || !has_group(tool.group) || !tool.definition.is_object()) return false;
  auto name = tool.definition.find("name");
  if (name == tool.definition.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) return false;
  std::string text = name->get<std::string>();
  if (find(text)) return false;
  tools_.push_back({std::move(text), std::move(tool)});
  return true;
}

const Tool* ToolRegistry::find(std::string_view name) const {
  const std::string_view bare = bare_tool_name(name);
  for (const auto& entry : tools_)
    if (entry.name == bare) return &entry.tool;
  return nullptr;
}

json::Value ToolRegistry::definitions(const ToolGroups& groups) const {
  json::Value out = json::Value::array();
  for (const auto& entry : tools_)
    if (listed(groups, entry.tool.group)) out.push_back(entry.tool.definition);
  return out;
}

std::string ToolRegistry::instructions(const ToolGroups& groups) const {
  std::string text;
  for (const auto& group : groups_) {
    if (!listed(groups, group.name) || group.instructions.empty()) continue;
    if (!text.empty()) text += "\n\n";
    text += group.instructions;
  }
  return text;
}

ToolGroups ToolRegistry::default_groups() const {
  ToolGroups out;
  for (const auto& group : groups_)
    if (group.by_default) out.push_back(group.name);
  return out;
}

std::vector<std::string> ToolRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(tools_.size());
  for (const auto& entry : tools_) out.push_back(entry.name);
  return out;
}

}  // namespace qc::mcp
