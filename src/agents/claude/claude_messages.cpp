#include "agents/claude/claude_messages.h"

namespace qc::claude {

json::Value image_block(const AgentImage& image) {
  json::Value source = json::Value::object();
  source["type"] = "base64";
  source["media_type"] = image.media_type;
  source["data"] = image.base64;
  json::Value block = json::Value::object();
  block["type"] = "image";
  block["source"] = std::move(source);
  return block;
}

json::Value text_block(std::string_view text) {
  json::Value block = json::Value::object();
  block["type"] = "text";
  block["text"] = std::string(text);
  return block;
}

json::Value content_blocks(std::string_view text, const std::vector<AgentImage>& images) {
  json::Value blocks = json::Value::array();
  for (const AgentImage& image : images) blocks.push_back(image_block(image));
  if (!text.empty()) blocks.push_back(text_block(text));
  return blocks;
}

json::Value user_message(json::Value blocks) {
  json::Value message = json::Value::object();
  message["role"] = "user";
  message["content"] = std::move(blocks);
  json::Value value = json::Value::object();
  value["type"] = "user";
  value["message"] = std::move(message);
  value["parent_tool_use_id"] = nullptr;
  return value;
}

json::Value control_request(std::string_view request_id, json::Value request) {
  json::Value value = json::Value::object();
  value["type"] = "control_request";
  value["request_id"] = std::string(request_id);
  value["request"] = std::move(request);
  return value;
}

json::Value control_response(std::string_view request_id, json::Value answer) {
  json::Value response = json::Value::object();
  response["subtype"] = "success";
  response["request_id"] = std::string(request_id);
  response["response"] = std::move(answer);
  json::Value value = json::Value::object();
  value["type"] = "control_response";
  value["response"] = std::move(response);
  return value;
}

json::Value control_error_response(std::string_view request_id, std::string_view error) {
  json::Value response = json::Value::object();
  response["subtype"] = "error";
  response["request_id"] = std::string(request_id);
  response["error"] = std::string(error);
  json::Value value = json::Value::object();
  value["type"] = "control_response";
  value["response"] = std::move(response);
  return value;
}

void send_user_message(MessageSink& stdin_channel, json::Value blocks) {
  send_json_line(stdin_channel, user_message(std::move(blocks)));
}

void send_control_request(MessageSink& stdin_channel, std::string_view request_id, json::Value request) {
  send_json_line(stdin_channel, control_request(request_id, std::move(request)));
}

void send_control_response(MessageSink& stdin_channel, std::string_view request_id, json::Value answer) {
  send_json_line(stdin_channel, control_response(request_id, std::move(answer)));
}

}  // namespace qc::claude
