// Pi's RPC events and responses.

#include "agents/pi/pi_requests.h"
#include "core/reasoning_levels_json.h"
#include "records/record_time.h"
#include "session/agent_events.h"
#include "session/json_access.h"
#include "session/session.h"
#include "session/subagent_progress_reader.h"

namespace qc {

using namespace agent_json;

namespace {

std::uint64_t pi_usage_total_tokens(const json::Value& usage) {
  std::uint64_t total = 0;
  for (const char* key : {"input", "cacheRead", "cacheWrite", "output"})
    total += count_of(member(usage, key)).value_or(0);
  return total;
}

}  // namespace

void Session::apply_pi_model(const json::Value& m) {
  const std::string prov = text_of(m, "provider");
  const auto& model_id = member(m, "id");
  if (!prov.empty() && model_id.is_string()) {
    active_model = prov + "/" + model_id.get<std::string>();
    if (!model) model = active_model;
  }
  if (auto window = count_of(member(m, "contextWindow"))) context_window = window;
}

void Session::apply_pi_event(const json::Value& event) {
  const auto& type_v = member(event, "type");
  if (!type_v.is_string()) return;
  const std::string& type = type_v.get_ref<const std::string&>();
  if (type == "response") {
    apply_pi_response(event);
  } else if (type == "agent_start") {
    status = SessionStatus::Working;
    pi_turn_ended_ = false;
    if (!turn_started) turn_started = Clock::now();
  } else if (type == "agent_end") {
    if (status == SessionStatus::Working) {
      apply_pi_turn_end();
      pi_turn_ended_ = true;
    }
  } else if (type == "agent_settled") {
    if (!std::exchange(pi_turn_ended_, false)) apply_pi_turn_end();
  } else if (type == "message_start") {
    const auto& role = pointer(event, {"message", "role"});
    if (role.is_string() && role.get_ref<const std::string&>() == "assistant") {
      content_index.emplace();
      stream_started.reset();
    }
  } else if (type == "message_update") {
    apply_pi_message_update(event);
  } else if (type == "message_end") {
    const auto& role = pointer(event, {"message", "role"});
    if (role.is_string() && role.get_ref<const std::string&>() == "assistant") apply_pi_message_end(event);
  } else if (type == "tool_execution_start") {
    const std::string call = text_of(event, "toolCallId");
    if (find_tool_item_by_id(items, call)) return;
    const auto& name = member(event, "toolName");
    push_tool_item(call, name.is_string() ? name.get<std::string>() : "tool", member(event, "args"));
  } else if (type == "tool_execution_update") {
    if (auto i = find_tool_item_by_id(items, text_of(event, "toolCallId"))) {
      auto& tool = *items[*i].as<item::Tool>();
      apply_subagent_results(tool.subagent, &pointer(event, {"partialResult", "details"}));
      touch(*i);
    }
  } else if (type == "tool_execution_end") {
    apply_pi_tool_end(event);
  } else if (type == "extension_ui_request") {
    apply_pi_ui_request(event);
  } else if (type == "extension_error") {
    const auto& error = member(event, "error");
    push_notice("A Pi extension failed: " + (error.is_string() ? error.get<std::string>() : "unknown error"), true);
  } else if (type == "auto_retry_start") {
    const std::uint64_t attempt = count_of(member(event, "attempt")).value_or(1);
    const std::uint64_t max_attempts = count_of(member(event, "maxAttempts")).value_or(attempt);
    push_notice("Retrying (" + std::to_string(attempt) + "/" + std::to_string(max_attempts) +
                    ") after: " + text_of(event, "errorMessage"),
                false);
  } else if (type == "compaction_start") {
    push_notice("Compacting the conversation to free up context.", false);
  } else if (type == "thinking_level_changed") {
    if (auto level = parse_reasoning_level(text_of(event, "level"))) reasoning = ReasoningChoice::of_level(*level);
  }
}

void Session::apply_pi_response(const json::Value& event) {
  const std::string command = text_of(event, "command");
  const bool success = member(event, "success") == json::Value(true);
  const auto& data = member(event, "data");
  if (!success) {
    const auto& error_v = member(event, "error");
    const std::string error = error_v.is_string() ? error_v.get<std::string>() : "unknown error";
    if (command == "prompt") {
      status = SessionStatus::Idle;
      turn_started.reset();
    }
    // A Pi too old to list a model's thinking levels: the model's own levels stand in, and an
    // error on every model change would only alarm.
    if (command == "get_available_thinking_levels" && error.rfind("Unknown command", 0) == 0) {
      thinking_levels.clear();
      return;
    }
    std::string shown = command;
    for (char& c : shown)
      if (c == '_') c = ' ';
    push_notice("Pi couldn't " + shown + ": " + error, true);
    return;
  }
  if (command == "prompt") {
    if (text_of(data, "disposition") == "handled") {
      status = SessionStatus::Idle;
      turn_started.reset();
    }
  } else if (command == "get_state") {
    if (data.is_object() && data.contains("sessionFile")) {
      const auto& file = data["sessionFile"];
      resume_id = file.is_string() ? std::optional<std::string>(file.get<std::string>()) : std::nullopt;
    } else {
      const auto& sid = member(data, "sessionId");
      resume_id = sid.is_string() ? std::optional<std::string>(sid.get<std::string>()) : std::nullopt;
    }
    apply_pi_model(member(data, "model"));
    if (auto level = parse_reasoning_level(text_of(data, "thinkingLevel")))
      reasoning = ReasoningChoice::of_level(*level);
    if (status == SessionStatus::Starting) status = SessionStatus::Idle;
  } else if (command == "set_model") {
    apply_pi_model(data);
  } else if (command == "get_available_thinking_levels") {
    thinking_levels = parse_reasoning_levels(member(data, "levels"));
  }
}

void Session::apply_pi_message_update(const json::Value& event) {
  if (!stream_started) {
    stream_started = Clock::now();
    streamed_count = 0;
  }
  const auto& e = member(event, "assistantMessageEvent");
  const std::uint64_t ci = count_of(member(e, "contentIndex")).value_or(0);
  if (!content_index) content_index.emplace();
  const std::string type = text_of(e, "type");
  if (type == "text_start") {
    (*content_index)[ci] = push_assistant_item("");
  } else if (type == "text_delta") {
    auto index = content_item(ci);
    if (!index) {
      index = push_assistant_item("");
      (*content_index)[ci] = *index;
    }
    append_assistant_delta(*index, text_of(e, "delta"));
  } else if (type == "text_end") {
    if (auto index = content_item(ci)) reveal_item_text(*index);
  } else if (type == "thinking_start" || type == "thinking_delta") {
    thinking = true;
  } else if (type == "thinking_end") {
    thinking = false;
  } else if (type == "toolcall_start") {
    const auto& name = member(e, "toolName");
    (*content_index)[ci] = push_tool_item(text_of(e, "id"), name.is_string() ? name.get<std::string>() : "tool", {});
  } else if (type == "toolcall_delta") {
    if (auto index = content_item(ci); index && *index < items.size())
      if (auto* tool = items[*index].as<item::Tool>()) {
        tool->partial_input += text_of(e, "delta");
        touch(*index);
      }
  } else if (type == "toolcall_end") {
    const auto& tc = member(e, "toolCall");
    const std::string call = text_of(tc, "id");
    json::Value input = member(tc, "arguments");
    auto index = find_tool_item_by_id(items, call);
    // Pi's 0.74 line names the call only here: the item its start made takes the id and name.
    if (!index)
      if (auto started = content_item(ci); started && *started < items.size())
        if (auto* tool = items[*started].as<item::Tool>(); tool && tool->id.empty() && !call.empty()) {
          tool->id = call;
          if (const auto& name = member(tc, "name"); name.is_string()) tool->name = name.get<std::string>();
          index = started;
        }
    if (index) {
      items[*index].as<item::Tool>()->input = std::move(input);
      touch(*index);
    } else {
      const auto& name = member(tc, "name");
      push_tool_item(call, name.is_string() ? name.get<std::string>() : "tool", std::move(input));
    }
  }
}

void Session::apply_pi_message_end(const json::Value& event) {
  thinking = false;
  content_index.reset();
  const auto& message = member(event, "message");
  record_output_rate(count_of(pointer(message, {"usage", "output"})));
  const auto& usage = member(message, "usage");
  if (!usage.is_null()) {
    if (const auto total = pi_usage_total_tokens(usage); total > 0) context_tokens = total;
    const auto& cost_v = pointer(usage, {"cost", "total"});
    const double cost = cost_v.is_number() ? cost_v.get<double>() : 0.0;
    turn_cost += cost;
    total_cost += cost;
  }
  const std::string stop = text_of(message, "stopReason");
  if (stop == "aborted") {
    push_notice("Interrupted.", false);
  } else if (stop == "error" && !interrupt_requested) {
    const auto& error = member(message, "errorMessage");
    push_notice(error.is_string() ? error.get<std::string>() : "The model returned an error.", true);
  }
}

void Session::apply_pi_turn_end() {
  thinking = false;
  content_index.reset();
  status = SessionStatus::Idle;
  interrupt_requested = false;
  for (std::size_t i : close_running_tools(items, "The turn ended before the tool finished.")) touch(i);
  for (std::size_t i : answer_open_questions(items)) touch(i);
  const std::uint64_t duration = turn_duration_ms();
  const std::optional<double> cost = turn_cost > 0 ? std::optional<double>(turn_cost) : std::nullopt;
  turn_cost = 0;
  finish_turn(duration, cost);
  send_next_queued();
}

void Session::apply_pi_tool_end(const json::Value& event) {
  const auto& error_v = member(event, "isError");
  const bool is_error = error_v.is_boolean() && error_v.get<bool>();
  const std::string text = value_text(pointer(event, {"result", "content"}));
  auto index = find_tool_item_by_id(items, text_of(event, "toolCallId"));
  if (!index) return;
  auto& tool = *items[*index].as<item::Tool>();
  apply_subagent_results(tool.subagent, &pointer(event, {"result", "details"}));
  tool.result = text;
  tool.state = is_error ? ToolState::Error : ToolState::Done;
  if (tool.subagent) tool.subagent->mark_finished();
  touch(*index);
}

}  // namespace qc
