#include "mcp/tool_catalogue.h"

#include "json/json.h"

namespace qc::mcp {
namespace {

json::Value member_or_null(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? json::Value(nullptr) : *it;
}

}  // namespace

json::Value custom_tool_definitions(const json::Value& definitions) {
  json::Value out = json::Value::array();
  for (const auto& d : definitions) {
    json::Value t = json::Value::object();
    t["name"] = member_or_null(d, "name");
    t["description"] = member_or_null(d, "description");
    t["parameters"] = member_or_null(d, "inputSchema");
    out.push_back(std::move(t));
  }
  return out;
}

json::Value tool_names(const json::Value& definitions) {
  json::Value out = json::Value::array();
  for (const auto& d : definitions) out.push_back(member_or_null(d, "name"));
  return out;
}

json::Value jcode_tool_config(const ToolRegistry& tools, const ToolGroups& groups) {
  json::Value config = json::Value::object();
  config["disabled"] = json::Value::array({"swarm", "schedule"});
  config["custom"] = custom_tool_definitions(tools.definitions(groups));
  return config;
}

}  // namespace qc::mcp
