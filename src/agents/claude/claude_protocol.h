#pragma once
// Claude Rido's stream-json protocol on one thread: its messages read into the thread, and the
// thread's turns, control requests and answers to its permission prompts written to it.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "agents/claude/control_requests_pending.h"
#include "agents/core/agent_protocol.h"
#include "agents/core/message_blocks.h"
#include "agents/core/output_rate.h"
#include "agents/core/protocol_host.h"

namespace qc::claude {

// A task of the agent: the tool call that started it, and when.
struct TaskEntry {
  std::optional<std::string> tool_use_id;
  std::chrono::steady_clock::time_point started;
};

class ClaudeProtocol final : public agents::AgentProtocol {
 public:
  explicit ClaudeProtocol(agents::ProtocolHost& host) : host_(host) {}

  std::string_view agent_name() const override { return "Claude Rido"; }
  void start(const agents::LaunchRequest& launch) override;
  void forget_agent() override;
  void apply_event(json::Value& value) override;
  void apply_read_line(agents::ReadLine& line) override;

  void send_turn(std::string text, const std::vector<AgentImage>& images, bool steer) override;
  void interrupt() override;
  void set_model(const std::optional<std::string>& model) override;
  void set_reasoning(const ReasoningChoice& choice) override;
  bool set_permission_mode(PermissionMode mode) override;
  bool set_fast_mode(bool on) override;
  void stop_task(const std::string& task_id) override;
  void move_to_background(const std::string& tool_id) override;

  std::optional<PermissionMode> answer_permission(const PermissionRequest& request,
                                                  PermissionDecision decision) override;
  void answer_questions(const PermissionRequest& request, const std::vector<AskQuestion>& questions,
                        const std::vector<std::optional<std::string>>& answers) override;
  void dismiss_questions(const PermissionRequest& request) override;

  // Numbers the request; it is recorded and sent only while a program runs.
  void send_control_request(ControlKind kind, json::Value request);

  // The requests awaiting Claude Rido's reply, and the counter that numbers them.
  PendingControls controls;
  std::map<std::string, TaskEntry, std::less<>> tasks;
  // The last "total_cost_usd" of the running process, which counts from 0.
  double last_reported_cost = 0;

 private:
  void apply_system(const json::Value& value);
  void apply_tasks(const std::string& subtype, const json::Value& value);
  void apply_result(const json::Value& value);
  void apply_stream_event(const json::Value& event);
  void apply_control_request(const json::Value& value);
  void apply_control_response(const json::Value& response);
  void apply_user_message(json::Value& message);
  void apply_text_delta(std::uint64_t block, std::string_view text);
  void apply_tool_result(const std::string& tool_use_id, bool is_error, std::string text);
  void apply_usage(const json::Value& message);
  void apply_assistant_message(const json::Value& message);
  void apply_subagent_assistant_message(const std::string& parent, const json::Value& message);
  void apply_rate_limit(const json::Value& value);
  void receive_permission_request(const std::string& request_id, const json::Value& request);

  agents::ProtocolHost& host_;
  agents::MessageBlocks blocks_;  // of the message being streamed
  // Messages whose text came streamed: their final form adds it no second time.
  std::set<std::string, std::less<>> streamed_messages_;
  agents::OutputRate output_rate_;
};

}  // namespace qc::claude
