#include "agents/core/json_access.h"

namespace qc::agent_json {
namespace {
const json::Value kNull;
}

const json::Value& member(const json::Value& v, const char* key) {
  if (!v.is_object()) return kNull;
  // Measured once: a key compared as C text is measured again at every member.
  auto it = v.find(std::string_view(key));
  return it == v.end() ? kNull : *it;
}

std::string text_of(const json::Value& v, const char* key) {
  const auto& m = member(v, key);
  return m.is_string() ? m.get<std::string>() : std::string();
}

std::optional<std::uint64_t> count_of(const json::Value& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  return std::nullopt;
}

const json::Value& pointer(const json::Value& v, std::initializer_list<const char*> path) {
  const json::Value* at = &v;
  for (const char* key : path) at = &member(*at, key);
  return *at;
}

std::optional<bool> bool_of(const json::Value& v) {
  if (v.is_boolean()) return v.get<bool>();
  return std::nullopt;
}

bool is_text(const json::Value& v, const char* key, const char* expected) {
  const auto& m = member(v, key);
  return m.is_string() && m.get_ref<const std::string&>() == expected;
}

}  // namespace qc::agent_json
