// Pi's events by type, the responses to the thread's commands, the turn's end, and the
// thread's commands to Pi.

#include "agents/pi/pi_protocol.h"

#include <utility>

#include "agents/core/json_access.h"
#include "agents/core/request_id.h"
#include "agents/core/subagent_progress_reader.h"
#include "agents/pi/pi_requests.h"
#include "core/reasoning_levels_json.h"

namespace qc::pi {

using namespace agent_json;

void PiProtocol::apply_event(json::Value& event) {
  Items& items = host_.items();
  const auto& type_v = member(event, "type");
  if (!type_v.is_string()) return;
  const std::string& type = type_v.get_ref<const std::string&>();
  if (type == "response") {
    apply_response(event);
  } else if (type == "agent_start") {
    host_.set_status(SessionStatus::Working);
    turn_ended_ = false;
    host_.keep_turn_clock();
  } else if (type == "agent_end") {
    if (host_.status() == SessionStatus::Working) {
      apply_turn_end();
      turn_ended_ = true;
    }
  } else if (type == "agent_settled") {
    if (!std::exchange(turn_ended_, false)) apply_turn_end();
  } else if (type == "message_start") {
    const auto& role = pointer(event, {"message", "role"});
    if (role.is_string() && role.get_ref<const std::string&>() == "assistant") {
      blocks_.open();
      output_rate_.reset();
    }
  } else if (type == "message_update") {
    apply_message_update(event);
  } else if (type == "message_end") {
    const auto& role = pointer(event, {"message", "role"});
    if (role.is_string() && role.get_ref<const std::string&>() == "assistant") apply_message_end(event);
  } else if (type == "tool_execution_start") {
    const std::string call = text_of(event, "toolCallId");
    if (find_tool_item_by_id(items, call)) return;
    const auto& name = member(event, "toolName");
    host_.push_tool_item(call, name.is_string() ? name.get<std::string>() : "tool", member(event, "args"));
  } else if (type == "tool_execution_update") {
    if (auto i = find_tool_item_by_id(items, text_of(event, "toolCallId"))) {
      auto& tool = *items[*i].as<item::Tool>();
      apply_subagent_results(tool.subagent, &pointer(event, {"partialResult", "details"}));
      host_.touch(*i);
    }
  } else if (type == "tool_execution_end") {
    apply_tool_end(event);
  } else if (type == "extension_ui_request") {
    apply_ui_request(event);
  } else if (type == "extension_error") {
    const auto& error = member(event, "error");
    host_.push_notice("A Pi extension failed: " + (error.is_string() ? error.get<std::string>() : "unknown error"),
                      true);
  } else if (type == "auto_retry_start") {
    const std::uint64_t attempt = count_of(member(event, "attempt")).value_or(1);
    const std::uint64_t max_attempts = count_of(member(event, "maxAttempts")).value_or(attempt);
    host_.push_notice("Retrying (" + std::to_string(attempt) + "/" + std::to_string(max_attempts) +
                          ") after: " + text_of(event, "errorMessage"),
                      false);
  } else if (type == "compaction_start") {
    host_.push_notice("Compacting the conversation to free up context.", false);
  } else if (type == "thinking_level_changed") {
    if (auto level = parse_reasoning_level(text_of(event, "level")))
      host_.set_reasoning(ReasoningChoice::of_level(*level));
  }
}

void PiProtocol::apply_model(const json::Value& m) {
  const std::string prov = text_of(m, "provider");
  const auto& model_id = member(m, "id");
  if (!prov.empty() && model_id.is_string()) {
    const std::string model = prov + "/" + model_id.get<std::string>();
    host_.set_active_model(model);
    host_.adopt_model(model);
  }
  if (auto window = count_of(member(m, "contextWindow"))) host_.set_context_window(*window);
}

void PiProtocol::apply_response(const json::Value& event) {
  const std::string command = text_of(event, "command");
  const bool success = member(event, "success") == json::Value(true);
  const auto& data = member(event, "data");
  if (!success) {
    const auto& error_v = member(event, "error");
    const std::string error = error_v.is_string() ? error_v.get<std::string>() : "unknown error";
    if (command == "prompt") {
      host_.set_status(SessionStatus::Idle);
      host_.stop_turn_clock();
    }
    // A Pi too old to list a model's thinking levels: the model's own levels stand in, and an
    // error on every model change would only alarm.
    if (command == "get_available_thinking_levels" && error.rfind("Unknown command", 0) == 0) {
      host_.set_thinking_levels({});
      return;
    }
    std::string shown = command;
    for (char& c : shown)
      if (c == '_') c = ' ';
    host_.push_notice("Pi couldn't " + shown + ": " + error, true);
    return;
  }
  if (command == "prompt") {
    if (text_of(data, "disposition") == "handled") {
      host_.set_status(SessionStatus::Idle);
      host_.stop_turn_clock();
    }
  } else if (command == "get_state") {
    const json::Value* id = &member(data, "sessionId");
    if (data.is_object() && data.contains("sessionFile")) id = &member(data, "sessionFile");
    host_.set_resume_id(id->is_string() ? std::optional<std::string_view>(id->get_ref<const std::string&>())
                                        : std::nullopt);
    apply_model(member(data, "model"));
    if (auto level = parse_reasoning_level(text_of(data, "thinkingLevel")))
      host_.set_reasoning(ReasoningChoice::of_level(*level));
    if (host_.status() == SessionStatus::Starting) host_.set_status(SessionStatus::Idle);
  } else if (command == "set_model") {
    apply_model(data);
  } else if (command == "get_available_thinking_levels") {
    host_.set_thinking_levels(parse_reasoning_levels(member(data, "levels")));
  }
}

void PiProtocol::apply_turn_end() {
  host_.set_thinking(false);
  blocks_.close();
  host_.set_status(SessionStatus::Idle);
  host_.clear_interrupt_request();
  Items& items = host_.items();
  for (std::size_t i : close_running_tools(items, "The turn ended before the tool finished.")) host_.touch(i);
  for (std::size_t i : answer_open_questions(items)) host_.touch(i);
  const std::uint64_t duration = host_.turn_duration_ms();
  host_.finish_turn(duration, host_.take_turn_cost());
  host_.send_next_queued();
}

// ---- the thread's commands ----

void PiProtocol::send_request(json::Value request) {
  ++request_counter_;
  auto* agent = host_.agent();
  if (!agent) return;
  request["id"] = agents::request_id(request_counter_);
  send_json_line(*agent, request);
}

void PiProtocol::start(const agents::LaunchRequest&) {
  send_request(get_state());
  send_request(get_available_thinking_levels());
}

void PiProtocol::forget_agent() { blocks_.close(); }

void PiProtocol::send_turn(std::string text, const std::vector<AgentImage>& images, bool steer) {
  send_request(prompt(text, images, steer));
}

void PiProtocol::interrupt() { send_request(abort()); }

void PiProtocol::set_model(const std::optional<std::string>& model) {
  if (!model) return;
  const auto slash = model->find('/');
  if (slash == std::string::npos) return;
  send_request(pi::set_model(std::string_view(*model).substr(0, slash), std::string_view(*model).substr(slash + 1)));
  send_request(get_available_thinking_levels());
}

void PiProtocol::set_reasoning(const ReasoningChoice& choice) {
  if (auto level = effort_level(choice)) send_request(set_thinking_level(*level));
}

}  // namespace qc::pi
