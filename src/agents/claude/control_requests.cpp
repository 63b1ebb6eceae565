#include "agents/claude/control_requests.h"

#include <string>

namespace qc::claude {
namespace {

json::Value with_subtype(const char* subtype) {
  json::Value request = json::Value::object();
  request["subtype"] = subtype;
  return request;
}

}  // namespace

json::Value initialize_request() { return with_subtype("initialize"); }

json::Value set_model_request(std::optional<std::string_view> model) {
  json::Value request = with_subtype("set_model");
  request["model"] = model ? std::string(*model) : std::string("default");
  return request;
}

json::Value set_permission_mode_request(PermissionMode mode) {
  json::Value request = with_subtype("set_permission_mode");
  request["mode"] = std::string(wire_name(mode));
  return request;
}

json::Value apply_flag_settings_request(json::Value settings) {
  json::Value request = with_subtype("apply_flag_settings");
  request["settings"] = std::move(settings);
  return request;
}

json::Value interrupt_request() { return with_subtype("interrupt"); }

json::Value background_tasks_request(std::string_view tool_use_id) {
  json::Value request = with_subtype("background_tasks");
  request["tool_use_id"] = std::string(tool_use_id);
  return request;
}

json::Value stop_task_request(std::string_view task_id) {
  json::Value request = with_subtype("stop_task");
  request["task_id"] = std::string(task_id);
  return request;
}

std::optional<json::Value> launch_flag_settings(const ReasoningChoice& choice, bool fast_mode) {
  json::Value settings = json::Value::object();
  if (choice.kind == ReasoningChoice::Kind::Ultracode) settings["ultracode"] = true;
  if (fast_mode) settings["fastMode"] = true;
  if (settings.empty()) return std::nullopt;
  return settings;
}

json::Value fast_mode_flag_settings(bool fast_mode) {
  json::Value settings = json::Value::object();
  settings["fastMode"] = fast_mode;
  return settings;
}

json::Value reasoning_flag_settings(const ReasoningChoice& choice) {
  json::Value settings = json::Value::object();
  if (auto level = effort_level(choice))
    settings["effortLevel"] = std::string(wire_name(*level));
  else
    settings["effortLevel"] = nullptr;
  settings["ultracode"] = choice.kind == ReasoningChoice::Kind::Ultracode;
  return settings;
}

}  // namespace qc::claude
