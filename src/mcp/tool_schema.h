#pragma once
// The builders every tool definition is made with, so that each lays its keys out alike (name,
// description, inputSchema, annotations; type, enum, description).

#include <initializer_list>
#include <optional>
#include <string_view>

#include "json/json.h"

namespace qc::mcp::schema {

struct Hints {
  std::optional<bool> read_only = std::nullopt;
  std::optional<bool> destructive = std::nullopt;
  std::optional<bool> idempotent = std::nullopt;
  std::optional<bool> open_world = std::nullopt;
};

json::Value property(std::string_view type, std::optional<std::string_view> description = std::nullopt,
                     std::initializer_list<std::string_view> enumeration = {});

// `properties` is an object of property schemas in order; `required` is left out when empty.
json::Value tool(std::string_view name, std::string_view description, json::Value properties,
                 std::initializer_list<std::string_view> required, std::string_view title, Hints hints);

}  // namespace qc::mcp::schema
