#include "mcp/mcp_methods.h"


namespace qc::mcp {
namespace {

json::Value initialize_result(const json::Value& params, const ToolRegistry& tools, const ToolGroups& groups) {
  json::Value result = json::Value::object();
  const json::Value* version = nullptr;
  if (params.is_object()) {
    auto it = params.find("protocolVersion");
    if (it != params.end() && it->is_string()) version = &*it;
  }
  result["protocolVersion"] = version ? *version : json::Value(kProtocolVersion);
  json::Value tool_caps = json::Value::object();
  tool_caps["listChanged"] = false;
  json::Value caps = json::Value::object();
  caps["tools"] = std::move(tool_caps);
  result["capabilities"] = std::move(caps);
  json::Value info = json::Value::object();
  info["name"] = "quorline-code";
  info["version"] = "0.1.6";
  result["serverInfo"] = std::move(info);
  result["instructions"] = tools.instructions(groups);
  return result;
}

json::Value call_tool_result(const std::string& thread, const json::Value& params, const ToolCaller& call_tool) {
  std::string name;
  json::Value arguments = json::Value::object();
  if (params.is_object()) {
    if (auto it = params.find("name"); it != params.end() && it->is_string()) name = it->get<std::string>();
    if (auto it = params.find("arguments"); it != params.end()) arguments = *it;
  }
  return frame_tool_result(call_tool(thread, std::move(name), std::move(arguments)));
}

json::Value text_part(std::string text) {
  json::Value part = json::Value::object();
  part["type"] = "text";
  part["text"] = std::move(text);
  return part;
}

// Takes the screenshot's image data out of `value`, the last member of the screenshot taking
// its place; none when there is no text at /screenshot/data.
std::optional<std::string> take_screenshot_data(json::Value& value) {
  if (!value.is_object()) return std::nullopt;
  auto shot = value.find("screenshot");
  if (shot == value.end() || !shot->is_object()) return std::nullopt;
  auto data = shot->find("data");
  if (data == shot->end() || !data->is_string()) return std::nullopt;
  std::string taken = data->get<std::string>();
  json::Value rebuilt = json::Value::object();
  const auto last = std::prev(shot->end());
  for (auto it = shot->begin(); it != shot->end(); ++it) {
    if (it == data) {
      if (data != last) rebuilt[last.key()] = std::move(*last);
    } else if (it != last || data == last) {
      rebuilt[it.key()] = std::move(*it);
    }
  }
  *shot = std::move(rebuilt);
  return taken;
}

}  // namespace

json::Value frame_tool_result(ToolAnswer answer) {
  json::Value result = json::Value::object();
  json::Value content = json::Value::array();
  if (!answer) {
    content.push_back(text_part(answer.error().text()));
    result["content"] = std::move(content);
    result["isError"] = true;
    return result;
  }
  json::Value value = std::move(*answer);
  auto image = take_screenshot_data(value);
  content.push_back(text_part(json::write_indented(value)));
  if (image) {
    std::string mime = "image/png";
    if (auto m = value["screenshot"].find("mimeType"); m != value["screenshot"].end() && m->is_string())
      mime = m->get<std::string>();
    json::Value part = json::Value::object();
    part["type"] = "image";
    part["data"] = std::move(*image);
    part["mimeType"] = std::move(mime);
    content.push_back(std::move(part));
  }
  result["content"] = std::move(content);
  result["structuredContent"] = std::move(value);
  return result;
}

std::optional<json::Value> handle_mcp_request(const std::string& thread, const json::Value& message,
                                              const ToolRegistry& tools, const ToolGroups& groups,
                                              const ToolCaller& call_tool) {
  if (!message.is_object()) return std::nullopt;
  auto id = message.find("id");
  if (id == message.end()) return std::nullopt;
  json::Value params = nullptr;
  if (auto p = message.find("params"); p != message.end()) params = *p;
  std::string method;
  if (auto m = message.find("method"); m != message.end() && m->is_string()) method = m->get<std::string>();

  json::Value response = json::Value::object();
  response["jsonrpc"] = "2.0";
  response["id"] = *id;
  if (method == "ping") {
    response["result"] = json::Value::object();
  } else if (method == "initialize") {
    response["result"] = initialize_result(params, tools, groups);
  } else if (method == "tools/list") {
    json::Value result = json::Value::object();
    result["tools"] = tools.definitions(groups);
    response["result"] = std::move(result);
  } else if (method == "tools/call") {
    response["result"] = call_tool_result(thread, params, call_tool);
  } else {
    json::Value error = json::Value::object();
    error["code"] = -32601;
    error["message"] = "unknown method " + method;
    response["error"] = std::move(error);
  }
  return response;
}

}  // namespace qc::mcp
