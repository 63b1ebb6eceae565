// The thread's requests to jcode: the handshake of each new process, turns and steering with the
// reminder (the app's tool sections, then the launch's paragraphs) on the first message, the live controls and the answers to the app's tool calls.

#include "agents/jcode/jcode_protocol.h"
#include "agents/jcode/jcode_requests.h"

namespace qc::jcode {

void JcodeProtocol::send_request(std::string label, json::Value request) {
  ++request_counter_;
  auto* agent = host_.agent();
  if (!agent) return;
  request["v"] = 1;
  request["id"] = request_counter_;
  requests[request_counter_] = std::move(label);
  send_json_line(*agent, request);
}

void JcodeProtocol::send_session_request(std::string label, json::Value request) {
  if (!session) {
    awaiting_attach.push_back({std::move(request), std::move(label)});
    return;
  }
  request["session_id"] = *session;
  send_request(std::move(label), std::move(request));
}

void JcodeProtocol::create_session() {
  auto create = jcode::create_session(host_.working_folder());
  send_request(create.label, create.body);
}

void JcodeProtocol::configure_tools() {
  auto tools = host_.app_tools();
  if (!tools) return;
  auto configure = jcode::configure_tools(std::move(*tools));
  send_session_request(configure.label, configure.body);
}

void JcodeProtocol::start(const agents::LaunchRequest& launch) {
  // A fresh protocol state for the new process; the reminder rides on its first message.
  awaiting_attach.clear();
  session.reset();
  model_provider.reset();
  pending_system_reminder = agents::joined_paragraphs(launch.additions);
  requests.clear();
  messages_.clear();
  tools_stale = false;
  system_reminder_sent = false;
  auto hi = hello();
  send_request(hi.label, hi.body);
  if (launch.resume) {
    auto open = attach_session(*launch.resume);
    send_request(open.label, open.body);
  } else {
    create_session();
  }
  if (const auto& model = host_.model()) {
    auto set = jcode::set_model(*model);
    send_session_request(set.label, set.body);
  }
  if (auto effort = set_reasoning_effort(host_.reasoning())) send_session_request(effort->label, effort->body);
}

void JcodeProtocol::send_turn(std::string text, const std::vector<AgentImage>& images, bool steer) {
  if (steer) {
    auto steering = soft_interrupt(text, images);
    send_session_request(steering.label, steering.body);
    return;
  }
  std::optional<std::string> reminder;
  if (!system_reminder_sent) {
    system_reminder_sent = true;
    reminder = system_reminder(host_.prompt_sections(), pending_system_reminder.value_or(std::string()));
    pending_system_reminder.reset();
  }
  auto send = send_message(text, images, reminder);
  send_session_request(send.label, send.body);
}

void JcodeProtocol::interrupt() {
  auto stop = cancel();
  send_session_request(stop.label, stop.body);
}

void JcodeProtocol::set_model(const std::optional<std::string>& model) {
  if (!model || !host_.agent()) return;
  auto set = jcode::set_model(*model);
  send_session_request(set.label, set.body);
}

void JcodeProtocol::set_reasoning(const ReasoningChoice& choice) {
  if (!host_.agent()) return;
  if (auto effort = set_reasoning_effort(choice)) send_session_request(effort->label, effort->body);
}

void JcodeProtocol::answer_tool_call(const std::string& call_id, const agents::ToolOutcome& outcome) {
  auto answer = tool_result(call_id, outcome);
  send_session_request(answer.label, answer.body);
}

}  // namespace qc::jcode
