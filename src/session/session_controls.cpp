// Live controls of a thread: stop the turn, switch model, mode, reasoning and fast mode, stop a
// background task, rename, restart the agent.

#include "agents/claude/control_requests.h"
#include "agents/jcode/jcode_requests.h"
#include "agents/pi/pi_requests.h"
#include "session/session.h"
#include "text/white_space.h"

namespace qc {

void Session::interrupt() {
  if (relay_to_host({{"action", "interrupt"}})) return;
  if (status != SessionStatus::Working || interrupt_requested || !agent_) return;
  interrupt_requested = true;
  switch (provider) {
    case Provider::Claude: send_control_request(claude::ControlKind::Interrupt, claude::interrupt_request()); break;
    case Provider::Pi: send_pi_request(pi::abort()); break;
    case Provider::Jcode: {
      auto cancel = jcode::cancel();
      send_jcode_session_request(cancel.label, cancel.body);
      break;
    }
  }
  notify();
}

void Session::set_model(std::optional<std::string> new_model) {
  json::Value action = {{"action", "set_model"}, {"model", new_model ? json::Value(*new_model) : json::Value()}};
  if (relay_to_host(std::move(action))) {
    model = std::move(new_model);
    notify();
    return;
  }
  model = std::move(new_model);
  switch (provider) {
    case Provider::Claude:
      send_control_request(claude::ControlKind::SetModel,
                           claude::set_model_request(model ? std::optional<std::string_view>(*model) : std::nullopt));
      break;
    case Provider::Pi:
      if (model) {
        const auto slash = model->find('/');
        if (slash != std::string::npos) {
          send_pi_request(
              pi::set_model(std::string_view(*model).substr(0, slash), std::string_view(*model).substr(slash + 1)));
          send_pi_request(pi::get_available_thinking_levels());
        }
      }
      break;
    case Provider::Jcode:
      if (model && agent_) {
        auto set = jcode::set_model(*model);
        send_jcode_session_request(set.label, set.body);
      }
      break;
  }
  notify();
}

void Session::set_permission_mode(PermissionMode mode) {
  if (relay_to_host({{"action", "set_permission_mode"}, {"mode", std::string(wire_name(mode))}})) {
    permission_mode = mode;
    notify();
    return;
  }
  if (provider != Provider::Claude) return;  // Pi and jcode always run with full access
  permission_mode = mode;
  send_control_request(claude::ControlKind::SetPermissionMode, claude::set_permission_mode_request(mode));
  notify();
}

void Session::set_reasoning(ReasoningChoice choice) {
  const bool mirror = relay_to_host({{"action", "set_reasoning"}, {"reasoning", std::string(wire_name(choice))}});
  reasoning = choice;
  if (!mirror) {
    const auto level = effort_level(choice);
    switch (provider) {
      case Provider::Claude:
        send_control_request(claude::ControlKind::ApplyFlagSettings,
                             claude::apply_flag_settings_request(claude::reasoning_flag_settings(choice)));
        break;
      case Provider::Pi:
        if (level) send_pi_request(pi::set_thinking_level(*level));
        break;
      case Provider::Jcode:
        if (agent_)
          if (auto effort = jcode::set_reasoning_effort(choice))
            send_jcode_session_request(effort->label, effort->body);
        break;
    }
  }
  notify();
}

void Session::set_fast_mode(bool on) {
  if (relay_to_host({{"action", "set_fast_mode"}, {"on", on}})) {
    fast_mode = on;
    notify();
    return;
  }
  if (provider != Provider::Claude) return;
  fast_mode = on;
  send_control_request(claude::ControlKind::ApplyFlagSettings,
                       claude::apply_flag_settings_request(claude::fast_mode_flag_settings(on)));
  notify();
}

void Session::stop_task(const std::string& task_id) {
  if (relay_to_host({{"action", "stop_task"}, {"task_id", task_id}})) return;
  send_control_request(claude::ControlKind::StopTask, claude::stop_task_request(task_id));
  notify();
}

void Session::rename(std::string new_title) {
  const std::string trimmed(text::trim(new_title));
  relay_to_host({{"action", "rename"}, {"title", trimmed}});
  if (trimmed.empty()) return;
  title = trimmed;
  title_custom = true;
  notify();
}

bool Session::restart_agent() {
  if (remote || status == SessionStatus::Working || !agent_) return false;
  drop_agent();
  pending_controls.clear();
  end_streams();
  if (status != SessionStatus::Exited) status = SessionStatus::Idle;
  notify();
  return true;
}

void Session::move_to_background(std::size_t index) {
  if (relay_to_host({{"action", "background"}, {"item", index}})) return;
  if (index >= items.size()) return;
  const auto* tool = items[index].as<item::Tool>();
  if (!tool || !tool->background_task_id || tool->background || tool->state != ToolState::Running) return;
  send_control_request(claude::ControlKind::BackgroundTasks, claude::background_tasks_request(tool->id));
}

}  // namespace qc
