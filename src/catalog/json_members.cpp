#include "catalog/json_members.h"

namespace qc::catalog::reply {

namespace {
const json::Value& null_value() {
  static const json::Value null;
  return null;
}
}  // namespace

const json::Value& member(const json::Value& value, const char* key) {
  if (!value.is_object()) return null_value();
  auto found = value.find(key);
  return found == value.end() ? null_value() : *found;
}

const json::Value& at(const json::Value& value, std::initializer_list<const char*> path) {
  const json::Value* current = &value;
  for (const char* key : path) current = &member(*current, key);
  return *current;
}

std::optional<std::string> text(const json::Value& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<bool> flag(const json::Value& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::uint64_t> count(const json::Value& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
  }
  return std::nullopt;
}

}  // namespace qc::catalog::reply
