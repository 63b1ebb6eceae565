#include "agents/jcode/jcode_requests.h"

namespace qc::jcode {
namespace {

Request make(const char* req, const char* label, bool session_scoped) {
  Request r;
  r.body = json::Value::object();
  r.body["req"] = req;
  r.label = label;
  r.session_scoped = session_scoped;
  return r;
}

void put_hello_fields(json::Value& body) {
  body["min_version"] = 1;
  body["max_version"] = 1;
  body["client"] = std::string(kClientName);
}

}  // namespace

Request hello() {
  Request r = make("hello", "connect", false);
  put_hello_fields(r.body);
  return r;
}

Request attach_session(std::string_view session_id) {
  Request r = make("attach_session", "attach", false);
  r.body["session_id"] = std::string(session_id);
  return r;
}

Request create_session(std::string_view working_dir) {
  Request r = make("create_session", "start a session", false);
  r.body["working_dir"] = std::string(working_dir);
  return r;
}

Request configure_tools(json::Value tools) {
  Request r = make("configure_tools", "set up the app's tools", true);
  r.body["tools"] = std::move(tools);
  return r;
}

Request set_model(std::string_view model) {
  Request r = make("set_model", "switch models", true);
  r.body["model"] = std::string(model);
  return r;
}

std::optional<Request> set_reasoning_effort(const ReasoningChoice& choice) {
  auto level = effort_level(choice);
  if (!level) return std::nullopt;
  Request r = make("set_reasoning_effort", "change the reasoning effort", true);
  r.body["effort"] = std::string(wire_name(*level));
  return r;
}

json::Value image_list(const std::vector<AgentImage>& images) {
  json::Value list = json::Value::array();
  for (const AgentImage& image : images) list.push_back(json::Value::array({image.media_type, image.base64}));
  return list;
}

Request send_message(std::string_view content, const std::vector<AgentImage>& images,
                     std::optional<std::string> system_reminder) {
  Request r = make("send_message", "send the message", true);
  r.body["content"] = std::string(content);
  r.body["images"] = image_list(images);
  if (system_reminder) r.body["system_reminder"] = std::move(*system_reminder);
  return r;
}

Request soft_interrupt(std::string_view content, const std::vector<AgentImage>& images) {
  Request r = make("soft_interrupt", "steer the turn", true);
  r.body["content"] = std::string(content);
  r.body["images"] = image_list(images);
  return r;
}

Request cancel() { return make("cancel", "stop the turn", true); }

Request tool_result(std::string_view call_id, const ToolOutcome& outcome) {
  Request r = make("tool_result", "answer a tool call", true);
  r.body["call_id"] = std::string(call_id);
  if (outcome.value) {
    r.body["output"] = json::write_indented(*outcome.value);
    r.body["error"] = nullptr;
  } else {
    r.body["output"] = "";
    r.body["error"] = outcome.error;
  }
  return r;
}

Request list_sessions() {
  Request r = make("list_sessions", "list the swarm's agents", false);
  r.body["limit"] = 200;
  return r;
}

Request peek_session(std::string_view session_id) {
  Request r = make("peek_session", "read a swarm agent's progress", false);
  r.body["session_id"] = std::string(session_id);
  r.body["limit"] = 4;
  return r;
}

std::optional<std::string> system_reminder(std::string_view orchestrator_sections, std::string_view paragraphs) {
  std::string text(orchestrator_sections);
  if (!paragraphs.empty()) {
    if (!text.empty()) text += "\n\n";
    text += paragraphs;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

json::Value envelope(const json::Value& body, std::optional<std::string_view> session_id, std::uint64_t id) {
  json::Value value = body;
  if (session_id) value["session_id"] = std::string(*session_id);
  value["v"] = 1;
  value["id"] = id;
  return value;
}

std::vector<json::Value> cancel_client_requests(std::string_view session_id) {
  auto head = [](std::uint64_t id, const char* req) {
    json::Value value = json::Value::object();
    value["v"] = 1;
    value["id"] = id;
    value["req"] = req;
    return value;
  };
  std::vector<json::Value> requests;
  json::Value hello_request = head(1, "hello");
  put_hello_fields(hello_request);
  requests.push_back(std::move(hello_request));
  json::Value attach = head(2, "attach_session");
  attach["session_id"] = std::string(session_id);
  requests.push_back(std::move(attach));
  json::Value cancel_request = head(kCancelRequestId, "cancel");
  cancel_request["session_id"] = std::string(session_id);
  requests.push_back(std::move(cancel_request));
  return requests;
}

std::string error_notice_text(const std::optional<std::string>& label, std::string_view message) {
  std::string text = label ? "jcode couldn't " + *label + ": " : std::string("jcode: ");
  text += message;
  return text;
}

}  // namespace qc::jcode
