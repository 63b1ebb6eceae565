// Claude Rido's messages by type, its system messages, results, control messages and rate
// limits, and the thread's lines to it.

#include "agents/claude/claude_protocol.h"

#include <cmath>
#include <limits>

#include "agents/claude/claude_messages.h"
#include "agents/claude/control_requests.h"
#include "agents/core/event_values.h"
#include "agents/core/json_access.h"
#include "records/record_time.h"

namespace qc::claude {

using namespace agent_json;

void ClaudeProtocol::apply_event(json::Value& value) {
  const auto& parent_v = member(value, "parent_tool_use_id");
  const std::optional<std::string> parent =
      parent_v.is_string() ? std::optional<std::string>(parent_v.get<std::string>()) : std::nullopt;
  // A subagent's messages carry the subagent's own session; the thread resumes its own.
  const auto& sid = member(value, "session_id");
  if (!parent && sid.is_string()) host_.set_resume_id(sid.get_ref<const std::string&>());

  const auto& type_v = member(value, "type");
  if (!type_v.is_string()) return;
  const std::string& type = type_v.get_ref<const std::string&>();
  if (type == "user") {
    if (!parent)
      if (auto message = value.find("message"); message != value.end()) apply_user_message(*message);
  } else if (type == "system") {
    apply_system(value);
  } else if (type == "result") {
    apply_result(value);
  } else if (type == "assistant") {
    if (parent) {
      apply_subagent_assistant_message(*parent, member(value, "message"));
    } else {
      apply_usage(member(value, "message"));
      apply_assistant_message(member(value, "message"));
    }
  } else if (type == "stream_event") {
    if (!parent) apply_stream_event(member(value, "event"));
  } else if (type == "control_request") {
    apply_control_request(value);
  } else if (type == "rate_limit_event") {
    apply_rate_limit(value);
  } else if (type == "control_response") {
    apply_control_response(member(value, "response"));
  } else if (type == "control_cancel_request") {
    const auto& rid = member(value, "request_id");
    if (rid.is_string())
      for (std::size_t i : cancel_permission_request(host_.items(), rid.get_ref<const std::string&>())) host_.touch(i);
  }
}

void ClaudeProtocol::apply_system(const json::Value& value) {
  const auto& mode_v = member(value, "permissionMode");
  if (mode_v.is_string())
    if (auto mode = parse_permission_mode(mode_v.get_ref<const std::string&>())) host_.set_permission_mode(*mode);
  const auto& subtype_v = member(value, "subtype");
  if (!subtype_v.is_string()) return;
  const std::string& subtype = subtype_v.get_ref<const std::string&>();
  if (subtype == "init") {
    const auto& m = member(value, "model");
    if (m.is_string()) host_.set_active_model(m.get<std::string>());
    if (host_.status() == SessionStatus::Idle) {
      host_.mark_updated();
      host_.begin_turn_clock();
      host_.set_status(SessionStatus::Working);
    }
  } else if (subtype == "compact_boundary") {
    host_.push_notice("Conversation compacted to free up context.", false);
  } else if (subtype == "task_started" || subtype == "task_updated" || subtype == "task_progress" ||
             subtype == "task_notification" || subtype == "background_tasks_changed") {
    apply_tasks(subtype, value);
  }
}

void ClaudeProtocol::apply_result(const json::Value& value) {
  Items& items = host_.items();
  host_.set_thinking(false);
  blocks_.close();
  host_.set_status(SessionStatus::Idle);
  for (std::size_t i : close_running_tools(items, "The turn ended before the tool finished.")) host_.touch(i);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (auto* t = items[i].as<item::Tool>();
        t && t->permission && t->permission->permission == PermissionState::Pending) {
      t->permission->permission = PermissionState::Cancelled;
      host_.touch(i);
    }
  const bool ok = !bool_of(member(value, "is_error")).value_or(false);
  const bool interrupted = host_.interrupt_requested();
  host_.clear_interrupt_request();
  if (!interrupted && !(ok && is_text(value, "subtype", "success"))) {
    const auto& result = member(value, "result");
    if (result.is_string() && !result.get_ref<const std::string&>().empty()) {
      host_.push_notice(result.get<std::string>(), true);
    } else {
      std::string text = text_of(value, "subtype");
      for (char& c : text)
        if (c == '_') c = ' ';
      host_.push_notice(std::move(text), true);
    }
  }
  std::optional<double> cost;
  const auto& cost_v = member(value, "total_cost_usd");
  // A negative or endless figure is no figure: taken as the base, it would make the next turn
  // cost whatever it was off by.
  if (cost_v.is_number() && std::isfinite(cost_v.get<double>()) && cost_v.get<double>() >= 0) {
    const double reported = cost_v.get<double>();
    // The figure is cumulative for one agent process. When it drops (the agent started its count
    // again), the new figure is this turn's cost: a turn's cost is never negative nor lost.
    double increment = reported >= last_reported_cost ? reported - last_reported_cost : reported;
    if (!std::isfinite(increment) || increment < 0) increment = 0;
    last_reported_cost = reported;
    host_.add_cost(increment);
    cost = increment;
  }
  const auto duration = count_of(member(value, "duration_ms"));
  const std::uint64_t duration_ms = duration ? *duration : host_.turn_duration_ms();
  if (auto window = context_window_from_model_usage(member(value, "modelUsage"), host_.active_model()))
    host_.set_context_window(*window);
  host_.finish_turn(duration_ms, cost);
  host_.follow_usage_limit();
  host_.send_next_queued();
}

void ClaudeProtocol::apply_control_request(const json::Value& value) {
  const std::string request_id = text_of(value, "request_id");
  const auto& request = member(value, "request");
  if (is_text(request, "subtype", "can_use_tool")) {
    receive_permission_request(request_id, request);
    return;
  }
  if (auto* agent = host_.agent())
    send_json_line(*agent, control_error_response(request_id, "Unsupported control request"));
}

void ClaudeProtocol::apply_control_response(const json::Value& response) {
  auto reply = controls.take_reply(response);
  if (!reply) return;
  if (!reply->ok) {
    host_.push_notice(reply->failure_text(), true);
    return;
  }
  if (reply->kind != ControlKind::Initialize) return;
  host_.take_initialize_reply(reply->response);
  const auto& mode_v = member(reply->response, "current_permission_mode");
  if (mode_v.is_string())
    if (auto mode = parse_permission_mode(mode_v.get_ref<const std::string&>())) host_.set_permission_mode(*mode);
  if (host_.status() == SessionStatus::Starting) host_.set_status(SessionStatus::Idle);
}

void ClaudeProtocol::apply_rate_limit(const json::Value& value) {
  const auto& info = member(value, "rate_limit_info");
  const std::string st = text_of(info, "status");
  if (st == "allowed") {
    host_.set_limit_resets(std::nullopt);
  } else if (st == "rejected") {
    const auto& resets = member(info, "resetsAt");
    if (!resets.is_number()) {
      host_.set_limit_resets(std::nullopt);
      return;
    }
    double t = resets.get<double>();
    if (t > 1e12) t /= 1000.0;
    if (!(t > 0)) t = 0;
    // Held in whole milliseconds, as the thread file keeps it; a far-future figure stops at the
    // last instant the clock can show.
    const double ms = std::floor(t * 1000.0);
    const std::uint64_t latest = millis_since_epoch(std::chrono::system_clock::time_point::max());
    host_.set_limit_resets(ms >= static_cast<double>(latest) ? latest : static_cast<std::uint64_t>(ms));
  }
}

// ---- the thread's lines ----

void ClaudeProtocol::send_control_request(ControlKind kind, json::Value request) {
  controls.send(host_.agent(), kind, std::move(request));
}

void ClaudeProtocol::start(const agents::LaunchRequest&) {
  last_reported_cost = 0;  // each agent process counts its cost from 0
  send_control_request(ControlKind::Initialize, initialize_request());
  if (auto flags = launch_flag_settings(host_.reasoning(), host_.fast_mode()))
    send_control_request(ControlKind::ApplyFlagSettings, apply_flag_settings_request(*flags));
}

void ClaudeProtocol::forget_agent() {
  controls.clear();
  blocks_.close();
  tasks.clear();
}

void ClaudeProtocol::send_turn(std::string text, const std::vector<AgentImage>& images, bool) {
  if (host_.reasoning().kind == ReasoningChoice::Kind::Ultrathink) text += "\n\nultrathink";
  if (auto* agent = host_.agent()) send_user_message(*agent, content_blocks(text, images));
}

void ClaudeProtocol::interrupt() { send_control_request(ControlKind::Interrupt, interrupt_request()); }

void ClaudeProtocol::set_model(const std::optional<std::string>& model) {
  send_control_request(ControlKind::SetModel,
                       set_model_request(model ? std::optional<std::string_view>(*model) : std::nullopt));
}

void ClaudeProtocol::set_reasoning(const ReasoningChoice& choice) {
  send_control_request(ControlKind::ApplyFlagSettings, apply_flag_settings_request(reasoning_flag_settings(choice)));
}

bool ClaudeProtocol::set_permission_mode(PermissionMode mode) {
  send_control_request(ControlKind::SetPermissionMode, set_permission_mode_request(mode));
  return true;
}

bool ClaudeProtocol::set_fast_mode(bool on) {
  send_control_request(ControlKind::ApplyFlagSettings, apply_flag_settings_request(fast_mode_flag_settings(on)));
  return true;
}

void ClaudeProtocol::stop_task(const std::string& task_id) {
  send_control_request(ControlKind::StopTask, stop_task_request(task_id));
}

void ClaudeProtocol::move_to_background(const std::string& tool_id) {
  send_control_request(ControlKind::BackgroundTasks, background_tasks_request(tool_id));
}

}  // namespace qc::claude
