#include "mcp/tool_schema.h"

namespace qc::mcp::schema {

json::Value property(std::string_view type, std::optional<std::string_view> description,
                     std::initializer_list<std::string_view> enumeration) {
  json::Value p = json::Value::object();
  p["type"] = type;
  if (enumeration.size() > 0) {
    json::Value values = json::Value::array();
    for (auto v : enumeration) values.push_back(v);
    p["enum"] = std::move(values);
  }
  if (description) p["description"] = *description;
  return p;
}

json::Value tool(std::string_view name, std::string_view description, json::Value properties,
                 std::initializer_list<std::string_view> required, std::string_view title, Hints hints) {
  json::Value schema = json::Value::object();
  schema["type"] = "object";
  schema["properties"] = std::move(properties);
  if (required.size() > 0) {
    json::Value names = json::Value::array();
    for (auto r : required) names.push_back(r);
    schema["required"] = std::move(names);
  }
  json::Value annotations = json::Value::object();
  annotations["title"] = title;
  if (hints.read_only) annotations["readOnlyHint"] = *hints.read_only;
  if (hints.destructive) annotations["destructiveHint"] = *hints.destructive;
  if (hints.idempotent) annotations["idempotentHint"] = *hints.idempotent;
  if (hints.open_world) annotations["openWorldHint"] = *hints.open_world;
  json::Value t = json::Value::object();
  t["name"] = name;
  t["description"] = description;
  t["inputSchema"] = std::move(schema);
  t["annotations"] = std::move(annotations);
  return t;
}

}  // namespace qc::mcp::schema
