#include "agents/jcode/jcode_client.h"

namespace qc::jcode {
namespace {

std::string text_member(const json::Value& value, const char* key) {
  auto it = value.find(key);
  return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::uint64_t> reply_id(const json::Value& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

}  // namespace

void Client::on_launch(MessageSink* stdin_channel, std::optional<std::string> browser_paragraph) {
  channel_ = stdin_channel;
  session_id_.reset();
  browser_paragraph_ = std::move(browser_paragraph);
}

void Client::start(const std::optional<std::string>& saved_session_id, std::string_view working_dir) {
  working_dir_ = std::string(working_dir);
  send_request(hello());
  if (saved_session_id)
    send_request(attach_session(*saved_session_id));
  else
    send_request(create_session(working_dir_));
}

std::uint64_t Client::send_request(const Request& request, std::optional<std::string_view> session_id) {
  const std::uint64_t id = ++counter_;
  if (channel_) {
    pending_[id] = request.label;
    send_json_line(*channel_, envelope(request.body, session_id, id));
  }
  return id;
}

void Client::send_session_request(Request request) {
  if (!request.session_scoped) {
    send_request(request);
    return;
  }
  if (!session_id_) {
    held_.push_back(std::move(request));
    return;
  }
  send_request(request, *session_id_);
}

void Client::send_turn(std::string_view content, const std::vector<AgentImage>& images,
                       std::string_view orchestrator_sections) {
  std::string_view sections = sections_sent_ ? std::string_view() : orchestrator_sections;
  sections_sent_ = true;
  std::string browser = browser_paragraph_.value_or(std::string());
  browser_paragraph_.reset();
  send_session_request(send_message(content, images, system_reminder(sections, browser)));
}

Incoming Client::read(const json::Value& value) {
  Incoming in;
  if (!value.is_object()) return in;
  auto reply = value.find("reply_to");
  if (reply != value.end() && reply_id(*reply)) {
    in.reply_to = reply_id(*reply);
    auto pending = pending_.find(*in.reply_to);
    if (pending != pending_.end()) {
      in.label = std::move(pending->second);
      pending_.erase(pending);
    }
  }
  in.ev = text_member(value, "ev");
  in.message = text_member(value, "message");

  if (in.ev == "attached") {
    const json::Value* id = nullptr;
    auto session = value.find("session");
    if (session != value.end() && session->is_object()) {
      auto it = session->find("session_id");
      if (it != session->end() && it->is_string()) id = &*it;
    }
    if (!id) return in;
    session_id_ = id->get<std::string>();
    in.attached = true;
    while (!held_.empty()) {
      Request next = std::move(held_.front());
      held_.pop_front();
      send_request(next, *session_id_);
    }
  } else if (in.ev == "error" && in.label) {
    if (*in.label == "attach") {
      in.session_lost = true;
      send_request(create_session(working_dir_));
    } else if (*in.label == "set up the app's tools") {
      in.tools_busy = in.message.find("busy") != std::string::npos;
      tools_stale_ = in.tools_busy;
    }
  } else if (in.ev == "turn_done" && tools_stale_) {
    tools_stale_ = false;
    in.reconfigure_tools = true;
  }
  return in;
}

}  // namespace qc::jcode
