#include "device/tools/tool_arguments.h"

#include "json/json.h"
#include "text/white_space.h"

namespace qc::device {

namespace {

const json::Value* member(const json::Value& arguments, std::string_view key) {
  if (!arguments.is_object()) return nullptr;
  const auto it = arguments.find(std::string(key));
  return it == arguments.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> string_arg(const json::Value& arguments, std::string_view key) {
  const json::Value* value = member(arguments, key);
  if (!value || !value->is_string()) return std::nullopt;
  const std::string_view trimmed = text::trim(value->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<Platform> platform_arg(const json::Value& arguments) {
  const auto text = string_arg(arguments, "platform");
  if (text == "ios") return Platform::Ios;
  if (text == "android") return Platform::Android;
  return std::nullopt;
}

bool flag_arg(const json::Value& arguments, std::string_view key) {
  const json::Value* value = member(arguments, key);
  return value && value->is_boolean() && value->get<bool>();
}

}  // namespace qc::device
