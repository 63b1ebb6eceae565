#include "agents/claude/control_requests_pending.h"

#include "agents/claude/claude_messages.h"
#include "agents/core/request_id.h"

namespace qc::claude {

std::string PendingControls::send(MessageSink* stdin_channel, ControlKind kind, json::Value request) {
  std::string id = agents::request_id(++counter_);
  if (stdin_channel) {
    pending_[id] = kind;
    send_control_request(*stdin_channel, id, std::move(request));
  }
  return id;
}

std::optional<ControlReply> PendingControls::take_reply(const json::Value& response) {
  if (!response.is_object()) return std::nullopt;
  auto id_it = response.find("request_id");
  if (id_it == response.end() || !id_it->is_string()) return std::nullopt;
  auto pending = pending_.find(id_it->get_ref<const std::string&>());
  if (pending == pending_.end()) return std::nullopt;
  ControlReply reply;
  reply.kind = pending->second;
  pending_.erase(pending);

  auto subtype = response.find("subtype");
  if (subtype != response.end() && subtype->is_string() && subtype->get_ref<const std::string&>() == "error") {
    reply.ok = false;
    auto error = response.find("error");
    reply.error = error != response.end() && error->is_string() ? error->get<std::string>() : "unknown error";
    return reply;
  }
  auto body = response.find("response");
  reply.response = body != response.end() ? *body : json::Value(nullptr);
  return reply;
}

}  // namespace qc::claude
