#include "remote/link_codec.h"

#include "json/json.h"

namespace qc::remote {

namespace {

std::optional<json::Value> object_with_type(std::string_view text) {
  auto v = json::read(text);
  if (!v || !v.value->is_object()) return std::nullopt;
  auto it = v.value->find("type");
  if (it == v.value->end() || !it->is_string()) return std::nullopt;
  return std::move(*v.value);
}

std::optional<std::string> text_member(std::string_view text, const char* name) {
  auto v = object_with_type(text);
  if (!v) return std::nullopt;
  auto it = v->find(name);
  if (it == v->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<ClientFrame> read_client_frame(std::string_view text) {
  auto v = object_with_type(text);
  if (!v) return std::nullopt;
  return ClientFrame{(*v)["type"].get<std::string>(), std::string(text)};
}

std::optional<ServerFrame> read_server_frame(std::string_view text) {
  auto v = object_with_type(text);
  if (!v) return std::nullopt;
  return ServerFrame{(*v)["type"].get<std::string>(), std::string(text)};
}

std::optional<HelloFields> hello_of(const ClientFrame& frame) {
  if (frame.type != "hello") return std::nullopt;
  auto v = object_with_type(frame.text);
  if (!v) return std::nullopt;
  auto key = v->find("key"), name = v->find("name"), protocol = v->find("protocol");
  if (key == v->end() || !key->is_string() || name == v->end() || !name->is_string() || protocol == v->end() ||
      !protocol->is_number_unsigned())
    return std::nullopt;
  return HelloFields{key->get<std::string>(), name->get<std::string>(), protocol->get<std::uint64_t>()};
}

std::optional<std::string> welcome_host(const ServerFrame& frame) {
  if (frame.type != "welcome") return std::nullopt;
  return text_member(frame.text, "host");
}

std::optional<std::string> denied_reason(const ServerFrame& frame) {
  if (frame.type != "denied") return std::nullopt;
  return text_member(frame.text, "reason");
}

std::string hello_text(std::string_view key, std::string_view name) {
  json::Value v = json::Value::object();
  v["type"] = "hello";
  v["key"] = std::string(key);
  v["name"] = std::string(name);
  v["protocol"] = kLinkProtocol;
  return json::write_compact(v);
}

std::string welcome_text(std::string_view host) {
  json::Value v = json::Value::object();
  v["type"] = "welcome";
  v["host"] = std::string(host);
  v["version"] = "0.1.6";
  v["protocol"] = kLinkProtocol;
  return json::write_compact(v);
}

std::string denied_text(std::string_view reason) {
  json::Value v = json::Value::object();
  v["type"] = "denied";
  v["reason"] = std::string(reason);
  return json::write_compact(v);
}

}  // namespace qc::remote
