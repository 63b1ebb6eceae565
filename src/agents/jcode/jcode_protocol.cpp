// jcode's stdio events and the answers to the thread's requests.

#include "agents/jcode/jcode_protocol.h"

#include <algorithm>
#include <cctype>

#include "agents/core/event_values.h"
#include "agents/core/json_access.h"
#include "agents/jcode/jcode_requests.h"
#include "text/white_space.h"

namespace qc::jcode {

using namespace agent_json;

namespace {

std::optional<std::size_t> newest_running_tool(const Items& items) {
  for (std::size_t i = items.size(); i-- > 0;)
    if (const auto* tool = items[i].as<item::Tool>(); tool && tool->state == ToolState::Running) return i;
  return std::nullopt;
}

bool names_anthropic(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("anthropic") != std::string::npos || text.find("claude") != std::string::npos;
}

}  // namespace

std::size_t JcodeProtocol::message_item(const std::string& message_id) {
  if (auto it = messages_.find(message_id); it != messages_.end()) return it->second;
  const std::size_t index = host_.push_assistant_item({});
  messages_.emplace(message_id, index);
  return index;
}

void JcodeProtocol::apply_event(json::Value& value) {
  std::optional<std::string> label;
  if (auto id = count_of(member(value, "reply_to"))) {
    if (auto it = requests.find(*id); it != requests.end()) {
      label = std::move(it->second);
      requests.erase(it);
    }
  }
  const auto& ev_value = member(value, "ev");
  if (!ev_value.is_string()) return;
  const std::string& ev = ev_value.get_ref<const std::string&>();
  Items& items = host_.items();

  if (ev == "error") {
    apply_error(label, value);
  } else if (ev == "attached") {
    apply_attached(value);
  } else if (ev == "sessions") {
    if (label == "list the swarm's agents") apply_swarm_sessions(member(value, "sessions"));
  } else if (ev == "history") {
    if (label == "read a swarm agent's progress")
      apply_swarm_history(text_of(value, "session_id"), member(value, "messages"));
  } else if (ev == "model_info") {
    if (const auto& m = member(value, "model"); m.is_string()) host_.set_active_model(m.get<std::string>());
    const auto& p = member(value, "provider");
    model_provider = p.is_string() ? std::optional(p.get<std::string>()) : std::nullopt;
  } else if (ev == "message_accepted") {
    host_.mark_turn_running();
  } else if (ev == "text_delta") {
    host_.mark_turn_running();
    host_.set_thinking(false);
    host_.append_assistant_delta(message_item(text_of(value, "message_id")), text_of(value, "text"));
  } else if (ev == "text_replace") {
    const std::size_t index = message_item(text_of(value, "message_id"));
    if (auto* a = items[index].as<item::Assistant>()) {
      // The replacement is shown whole at once, whatever the streaming setting.
      a->text = text_of(value, "text");
      a->shown = a->text.size();
      a->reveal = {};
      host_.touch(index);
    }
  } else if (ev == "text_done") {
    if (auto it = messages_.find(text_of(value, "message_id")); it != messages_.end())
      host_.reveal_item_text(it->second);
  } else if (ev == "reasoning_delta") {
    host_.mark_turn_running();
    host_.set_thinking(true);
  } else if (ev == "reasoning_done") {
    host_.set_thinking(false);
  } else if (ev == "tool_start") {
    host_.mark_turn_running();
    host_.set_thinking(false);
    std::string call_id = text_of(value, "call_id");
    if (!find_tool_item_by_id(items, call_id))
      host_.push_tool_item(std::move(call_id), text_of(value, "name"), nullptr);
  } else if (ev == "tool_input_delta") {
    const auto& call_id = member(value, "call_id");
    std::optional<std::size_t> target;
    if (call_id.is_string() && !call_id.get_ref<const std::string&>().empty())
      target = find_tool_item_by_id(items, call_id.get_ref<const std::string&>());
    else
      target = newest_running_tool(items);
    if (target) {
      items[*target].as<item::Tool>()->partial_input += text_of(value, "delta");
      host_.touch(*target);
    }
  } else if (ev == "tool_exec") {
    if (auto index = find_tool_item(items, text_of(value, "call_id"))) {
      auto* tool = items[*index].as<item::Tool>();
      finish_tool_input(tool->input, tool->partial_input);
      host_.touch(*index);
    }
  } else if (ev == "tool_done") {
    apply_tool_done(value);
  } else if (ev == "tool_call") {
    host_.call_app_tool(text_of(value, "call_id"), text_of(value, "name"), member(value, "input"));
  } else if (ev == "token_usage") {
    apply_usage(value);
  } else if (ev == "compacted") {
    std::string message = text_of(value, "message");
    host_.push_notice(message.empty() ? "Compacting the conversation to free up context." : std::move(message), false);
  } else if (ev == "connection_phase") {
    const std::string phase = text_of(value, "phase");
    if (phase.size() >= 8 && phase.starts_with("retrying")) host_.push_notice("jcode is " + phase + ".", false);
  } else if (ev == "turn_stopped") {
    if (is_text(value, "reason", "interrupted")) {
      host_.push_notice("Interrupted.", false);
    } else if (!host_.interrupt_requested()) {
      std::string message = text_of(value, "message");
      host_.push_notice(message.empty() ? "The turn stopped early." : std::move(message), true);
    }
  } else if (ev == "turn_done") {
    apply_turn_done();
  } else if (ev == "soft_interrupt_injected") {
    if (is_text(value, "point", "turn_start")) host_.mark_turn_running();
  }
}

void JcodeProtocol::apply_error(const std::optional<std::string>& label, const json::Value& value) {
  const std::string message = text_of(value, "message");
  if (label == "attach") {
    host_.push_notice("jcode no longer has this thread's session, so it continues in a new one.", false);
    create_session();
    return;
  }
  if (label == "set up the app's tools") {
    // A busy session takes its tools at the end of the running turn.
    tools_stale = message.find("busy") != std::string::npos;
    return;
  }
  if (label == "list the swarm's agents" || label == "read a swarm agent's progress") return;  // asked again
  if (label == "send the message") {
    host_.set_status(SessionStatus::Idle);
    host_.stop_turn_clock();
  }
  host_.push_notice(error_notice_text(label, message), true);
}

void JcodeProtocol::apply_attached(const json::Value& value) {
  const auto& sid = pointer(value, {"session", "session_id"});
  if (!sid.is_string()) return;
  session = sid.get<std::string>();
  host_.set_resume_id(*session);
  if (host_.status() == SessionStatus::Starting) host_.set_status(SessionStatus::Idle);
  auto held = std::exchange(awaiting_attach, {});
  for (auto& request : held) send_session_request(std::move(request.label), std::move(request.body));
  configure_tools();
  host_.ensure_swarm_poller();
}

void JcodeProtocol::apply_tool_done(const json::Value& value) {
  const std::string output = text_of(value, "output");
  const auto& error_value = member(value, "error");
  std::optional<std::string> error;
  if (error_value.is_string()) error = error_value.get<std::string>();

  Items& items = host_.items();
  const std::string call_id = text_of(value, "call_id");
  std::size_t index;
  if (auto found = find_tool_item_by_id(items, call_id))
    index = *found;
  else
    index = host_.push_tool_item(call_id, text_of(value, "name"), nullptr);
  auto* tool = items[index].as<item::Tool>();
  finish_tool_input(tool->input, tool->partial_input);
  tool->state = error ? ToolState::Error : ToolState::Done;
  if (error) {
    tool->result = text::is_blank(output) ? *error : output + "\n\n" + *error;
  } else {
    tool->result = output;
    if (tool->name == "swarm" && tool->subagent) add_spawned_swarm_member(index, output);
  }
  host_.touch(index);
  host_.ensure_swarm_poller();
}

void JcodeProtocol::apply_usage(const json::Value& value) {
  std::uint64_t cache = 0;
  if (model_provider && names_anthropic(*model_provider))
    cache = count_of(member(value, "cache_read_input")).value_or(0);
  const std::uint64_t total = count_of(member(value, "input")).value_or(0) + cache +
                              count_of(member(value, "output")).value_or(0) +
                              count_of(member(value, "cache_creation_input")).value_or(0);
  if (total > 0) host_.set_context_tokens(total);
}

void JcodeProtocol::apply_turn_done() {
  host_.set_thinking(false);
  host_.set_status(SessionStatus::Idle);
  host_.clear_interrupt_request();
  messages_.clear();
  for (std::size_t i : close_running_tools(host_.items(), "The turn ended before the tool finished.")) host_.touch(i);
  host_.finish_turn(host_.turn_duration_ms(), std::nullopt);
  if (std::exchange(tools_stale, false)) configure_tools();
  host_.send_next_queued();
}

}  // namespace qc::jcode
