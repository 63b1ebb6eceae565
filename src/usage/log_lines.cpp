#include "usage/log_lines.h"

#include <cstring>

#include "json/json.h"

namespace qc::usage {

bool has_quoted(std::string_view line, std::string_view word) {
  char needle[64];
  if (word.size() + 2 > sizeof needle) return false;
  needle[0] = '"';
  std::memcpy(needle + 1, word.data(), word.size());
  needle[word.size() + 1] = '"';
  return ::memmem(line.data(), line.size(), needle, word.size() + 2) != nullptr;
}

std::optional<json::Value> read_log_line(std::string_view line) {
  auto read = json::read(line, {.duplicates = json::Duplicates::last_wins});
  if (!read) return std::nullopt;
  return std::move(*read.value);
}

const json::Value* present_member(const json::Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool optional_text(const json::Value& object, std::string_view key, std::optional<std::string_view>& out) {
  const json::Value* v = present_member(object, key);
  if (!v) return true;
  if (!v->is_string()) return false;
  out = v->get_ref<const std::string&>();
  return true;
}

bool optional_object(const json::Value& object, std::string_view key, const json::Value*& out) {
  const json::Value* v = present_member(object, key);
  if (!v) return true;
  if (!v->is_object()) return false;
  out = v;
  return true;
}

bool optional_count(const json::Value& object, std::string_view key, std::uint64_t& out) {
  const json::Value* v = present_member(object, key);
  if (!v) return true;
  if (!v->is_number_unsigned()) return false;
  out = v->get<std::uint64_t>();
  return true;
}

std::uint64_t loose_count(const json::Value* value) {
  return value && value->is_number_unsigned() ? value->get<std::uint64_t>() : 0;
}

}  // namespace qc::usage
