// Live controls of a thread: stop the turn, switch model, mode, reasoning and fast mode, stop a
// background task, rename, restart the agent.

#include "session/session.h"
#include "text/white_space.h"

namespace qc {

void Session::interrupt() {
  if (remote || status != SessionStatus::Working || interrupt_requested || !agent_) return;
  interrupt_requested = true;
  protocol_->interrupt();
  notify();
}

void Session::set_model(std::optional<std::string> new_model) {
  if (remote) return;
  model = std::move(new_model);
  protocol_->set_model(model);
  notify();
}

void Session::set_permission_mode(PermissionMode mode) {
  if (remote || !protocol_->set_permission_mode(mode)) return;  // the kind always runs with full access
  permission_mode = mode;
  notify();
}

void Session::set_reasoning(ReasoningChoice choice) {
  if (remote) return;
  reasoning = choice;
  protocol_->set_reasoning(choice);
  notify();
}

void Session::set_fast_mode(bool on) {
  if (remote || !protocol_->set_fast_mode(on)) return;
  fast_mode = on;
  notify();
}

void Session::stop_task(const std::string& task_id) {
  if (remote) return;
  protocol_->stop_task(task_id);
  notify();
}

void Session::rename(std::string new_title) {
  const std::string trimmed(text::trim(new_title));
  if (remote || trimmed.empty()) return;
  title = trimmed;
  title_custom = true;
  notify();
}

bool Session::restart_agent() {
  if (remote || status == SessionStatus::Working || !agent_) return false;
  drop_agent();
  protocol_->forget_agent();
  end_streams();
  if (status != SessionStatus::Exited) status = SessionStatus::Idle;
  notify();
  return true;
}

void Session::move_to_background(std::size_t index) {
  if (remote || index >= items.size()) return;
  const auto* tool = items[index].as<item::Tool>();
  if (!tool || !tool->background_task_id || tool->background || tool->state != ToolState::Running) return;
  protocol_->move_to_background(tool->id);
}

}  // namespace qc
