// jcode's stdio events and the answers to the session's requests.

#include <algorithm>
#include <cctype>

#include "agents/jcode/jcode_requests.h"
#include "session/agent_events.h"
#include "session/json_access.h"
#include "session/session.h"
#include "session/swarm_members.h"
#include "text/white_space.h"

namespace qc {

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

void Session::create_jcode_session() {
  auto create = jcode::create_session(cwd);
  send_jcode_request(create.label, create.body);
}

void Session::configure_jcode_tools() {
  if (!services_.jcode_tool_config) return;
  const bool devices = services_.device_tools && services_.device_tools(project);
  auto configure = jcode::configure_tools(services_.jcode_tool_config(!delegation.has_value(), devices));
  send_jcode_session_request(configure.label, configure.body);
}

std::size_t Session::jcode_message_item(const std::string& message_id) {
  if (auto it = jcode_messages.find(message_id); it != jcode_messages.end()) return it->second;
  const std::size_t index = push_assistant_item({});
  jcode_messages.emplace(message_id, index);
  return index;
}

void Session::apply_jcode_event(const json::Value& value) {
  std::optional<std::string> label;
  if (auto id = count_of(member(value, "reply_to"))) {
    if (auto it = jcode_requests.find(*id); it != jcode_requests.end()) {
      label = std::move(it->second);
      jcode_requests.erase(it);
    }
  }
  const auto& ev_value = member(value, "ev");
  if (!ev_value.is_string()) return;
  const std::string& ev = ev_value.get_ref<const std::string&>();

  if (ev == "error") {
    apply_jcode_error(label, value);
  } else if (ev == "attached") {
    apply_jcode_attached(value);
  } else if (ev == "sessions") {
    if (label == "list the swarm's agents") apply_swarm_sessions(member(value, "sessions"));
  } else if (ev == "history") {
    if (label == "read a swarm agent's progress")
      apply_swarm_history(text_of(value, "session_id"), member(value, "messages"));
  } else if (ev == "model_info") {
    if (const auto& m = member(value, "model"); m.is_string()) active_model = m.get<std::string>();
    const auto& p = member(value, "provider");
    jcode_provider = p.is_string() ? std::optional(p.get<std::string>()) : std::nullopt;
  } else if (ev == "message_accepted") {
    mark_turn_running();
  } else if (ev == "text_delta") {
    mark_turn_running();
    thinking = false;
    append_assistant_delta(jcode_message_item(text_of(value, "message_id")), text_of(value, "text"));
  } else if (ev == "text_replace") {
    const std::size_t index = jcode_message_item(text_of(value, "message_id"));
    if (auto* a = items[index].as<item::Assistant>()) {
      // The replacement is shown whole at once, whatever the streaming setting.
      a->text = text_of(value, "text");
      a->shown = a->text.size();
      a->reveal = {};
      touch(index);
    }
  } else if (ev == "text_done") {
    if (auto it = jcode_messages.find(text_of(value, "message_id")); it != jcode_messages.end())
      reveal_item_text(it->second);
  } else if (ev == "reasoning_delta") {
    mark_turn_running();
    thinking = true;
  } else if (ev == "reasoning_done") {
    thinking = false;
  } else if (ev == "tool_start") {
    mark_turn_running();
    thinking = false;
    std::string call_id = text_of(value, "call_id");
    if (!find_tool_item_by_id(items, call_id)) push_tool_item(std::move(call_id), text_of(value, "name"), nullptr);
  } else if (ev == "tool_input_delta") {
    const auto& call_id = member(value, "call_id");
    std::optional<std::size_t> target;
    if (call_id.is_string() && !call_id.get_ref<const std::string&>().empty())
      target = find_tool_item_by_id(items, call_id.get_ref<const std::string&>());
    else
      target = newest_running_tool(items);
    if (target) {
      items[*target].as<item::Tool>()->partial_input += text_of(value, "delta");
      touch(*target);
    }
  } else if (ev == "tool_exec") {
    if (auto index = find_tool_item(items, text_of(value, "call_id"))) {
      auto* tool = items[*index].as<item::Tool>();
      finish_tool_input(tool->input, tool->partial_input);
      touch(*index);
    }
  } else if (ev == "tool_done") {
    apply_jcode_tool_done(value);
  } else if (ev == "tool_call") {
    const auto& input = member(value, "input");
    app_tool_calls_.push_back({text_of(value, "call_id"), text_of(value, "name"), input});
  } else if (ev == "token_usage") {
    apply_jcode_usage(value);
  } else if (ev == "compacted") {
    std::string message = text_of(value, "message");
    push_notice(message.empty() ? "Compacting the conversation to free up context." : std::move(message), false);
  } else if (ev == "connection_phase") {
    const std::string phase = text_of(value, "phase");
    if (phase.size() >= 8 && phase.starts_with("retrying")) push_notice("jcode is " + phase + ".", false);
  } else if (ev == "turn_stopped") {
    if (is_text(value, "reason", "interrupted")) {
      push_notice("Interrupted.", false);
    } else if (!interrupt_requested) {
      std::string message = text_of(value, "message");
      push_notice(message.empty() ? "The turn stopped early." : std::move(message), true);
    }
  } else if (ev == "turn_done") {
    apply_jcode_turn_done();
  } else if (ev == "soft_interrupt_injected") {
    if (is_text(value, "point", "turn_start")) mark_turn_running();
  }
}

void Session::apply_jcode_error(const std::optional<std::string>& label, const json::Value& value) {
  const std::string message = text_of(value, "message");
  if (label == "attach") {
    push_notice("jcode no longer has this thread's session, so it continues in a new one.", false);
    create_jcode_session();
    return;
  }
  if (label == "set up the app's tools") {
    // A busy session takes its tools at the end of the running turn.
    jcode_tools_stale = message.find("busy") != std::string::npos;
    return;
  }
  if (label == "list the swarm's agents" || label == "read a swarm agent's progress") return;  // asked again
  if (label == "send the message") {
    status = SessionStatus::Idle;
    turn_started.reset();
  }
  push_notice(jcode::error_notice_text(label, message), true);
}

void Session::apply_jcode_attached(const json::Value& value) {
  const auto& sid = pointer(value, {"session", "session_id"});
  if (!sid.is_string()) return;
  jcode_session = sid.get<std::string>();
  resume_id = jcode_session;
  if (status == SessionStatus::Starting) status = SessionStatus::Idle;
  auto held = std::exchange(awaiting_attach, {});
  for (auto& request : held) send_jcode_session_request(std::move(request.label), std::move(request.body));
  configure_jcode_tools();
  ensure_swarm_poller();
}

void Session::apply_jcode_tool_done(const json::Value& value) {
  const std::string output = text_of(value, "output");
  const auto& error_value = member(value, "error");
  std::optional<std::string> error;
  if (error_value.is_string()) error = error_value.get<std::string>();

  const std::string call_id = text_of(value, "call_id");
  std::size_t index;
  if (auto found = find_tool_item_by_id(items, call_id))
    index = *found;
  else
    index = push_tool_item(call_id, text_of(value, "name"), nullptr);
  auto* tool = items[index].as<item::Tool>();
  finish_tool_input(tool->input, tool->partial_input);
  tool->state = error ? ToolState::Error : ToolState::Done;
  if (error) {
    tool->result = text::is_blank(output) ? *error : output + "\n\n" + *error;
  } else {
    tool->result = output;
    if (tool->name == "swarm" && tool->subagent) add_spawned_swarm_member(index, output);
  }
  touch(index);
  ensure_swarm_poller();
}

void Session::apply_jcode_usage(const json::Value& value) {
  std::uint64_t cache = 0;
  if (jcode_provider && names_anthropic(*jcode_provider))
    cache = count_of(member(value, "cache_read_input")).value_or(0);
  const std::uint64_t total = count_of(member(value, "input")).value_or(0) + cache +
                              count_of(member(value, "output")).value_or(0) +
                              count_of(member(value, "cache_creation_input")).value_or(0);
  if (total > 0) context_tokens = total;
}

void Session::apply_jcode_turn_done() {
  thinking = false;
  status = SessionStatus::Idle;
  interrupt_requested = false;
  jcode_messages.clear();
  for (std::size_t i : close_running_tools(items, "The turn ended before the tool finished.")) touch(i);
  finish_turn(turn_duration_ms(), std::nullopt);
  if (std::exchange(jcode_tools_stale, false)) configure_jcode_tools();
  send_next_queued();
}

void Session::answer_jcode_tool_call(const std::string& call_id, const jcode::ToolOutcome& outcome) {
  auto answer = jcode::tool_result(call_id, outcome);
  send_jcode_session_request(answer.label, answer.body);
}

void Session::emit_app_tool_calls() {
  auto calls = std::exchange(app_tool_calls_, {});
  for (const auto& call : calls) emit app_tool_called(call);
}

}  // namespace qc
