#include "agents/pi/pi_requests.h"

namespace qc::pi {
namespace {

json::Value typed(std::string_view type) {
  json::Value v = json::Value::object();
  v["type"] = std::string(type);
  return v;
}

json::Value ui_response(std::string_view id) {
  json::Value v = typed("extension_ui_response");
  v["id"] = std::string(id);
  return v;
}

}  // namespace

json::Value image_block(const AgentImage& image) {
  json::Value v = typed("image");
  v["data"] = image.base64;
  v["mimeType"] = image.media_type;
  return v;
}

json::Value prompt(std::string_view message, const std::vector<AgentImage>& images, bool steer) {
  json::Value v = typed("prompt");
  v["message"] = std::string(message);
  json::Value blocks = json::Value::array();
  for (const auto& image : images) blocks.push_back(image_block(image));
  v["images"] = std::move(blocks);
  if (steer) v["streamingBehavior"] = "steer";
  return v;
}

json::Value abort() { return typed("abort"); }
json::Value get_state() { return typed("get_state"); }
json::Value get_available_thinking_levels() { return typed("get_available_thinking_levels"); }

json::Value set_model(std::string_view provider, std::string_view model_id) {
  json::Value v = typed("set_model");
  v["provider"] = std::string(provider);
  v["modelId"] = std::string(model_id);
  return v;
}

json::Value set_thinking_level(ReasoningLevel level) {
  json::Value v = typed("set_thinking_level");
  v["level"] = std::string(wire_name(level));
  return v;
}

json::Value ui_cancelled(std::string_view id) {
  json::Value v = ui_response(id);
  v["cancelled"] = true;
  return v;
}

json::Value ui_confirmed(std::string_view id, bool confirmed) {
  json::Value v = ui_response(id);
  v["confirmed"] = confirmed;
  return v;
}

json::Value ui_value(std::string_view id, std::string_view value) {
  json::Value v = ui_response(id);
  v["value"] = std::string(value);
  return v;
}

}  // namespace qc::pi
