#include "mcp/tool_catalogue.h"

#include <array>

#include "json/json.h"

namespace qc::mcp {
namespace {

constexpr std::array<std::string_view, 4> kDelegationNames = {"delegate_task", "task_status", "task_cancel",
                                                              "orchestrator_capabilities"};
constexpr std::array<std::string_view, 4> kDeviceNames = {"device_list", "device_open", "device_screenshot",
                                                          "device_close"};
constexpr std::array<std::string_view, 2> kPrefixes = {"mcp__quorline-code__", "mcp__quorline_code__"};

std::optional<std::string_view> lookup(std::string_view name, const std::array<std::string_view, 4>& names) {
  for (auto prefix : kPrefixes) {
    if (name.starts_with(prefix)) {
      name.remove_prefix(prefix.size());
      break;
    }
  }
  for (auto known : names)
    if (name == known) return known;
  return std::nullopt;
}

json::Value member_or_null(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? json::Value(nullptr) : *it;
}

}  // namespace

json::Value tool_catalogue(bool delegation, bool devices) {
  json::Value tools = json::Value::array();
  if (delegation)
    for (auto& t : delegation_tool_definitions()) tools.push_back(std::move(t));
  if (devices)
    for (auto& t : device_tool_definitions()) tools.push_back(std::move(t));
  return tools;
}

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

json::Value jcode_tool_config(bool delegation, bool devices) {
  json::Value config = json::Value::object();
  config["disabled"] = json::Value::array({"swarm", "schedule"});
  config["custom"] = custom_tool_definitions(tool_catalogue(delegation, devices));
  return config;
}

std::optional<std::string_view> delegation_tool_by_name(std::string_view name) {
  return lookup(name, kDelegationNames);
}

std::optional<std::string_view> device_tool_by_name(std::string_view name) { return lookup(name, kDeviceNames); }

}  // namespace qc::mcp
