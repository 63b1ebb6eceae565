#pragma once
// Pi's RPC mode on one thread: its events and the responses to the thread's commands read into
// the thread, and the thread's commands and answers to its extensions written to it.

#include <cstdint>
#include <optional>

#include "agents/core/agent_protocol.h"
#include "agents/core/message_blocks.h"
#include "agents/core/output_rate.h"
#include "agents/core/protocol_host.h"

namespace qc::pi {

class PiProtocol final : public agents::AgentProtocol {
 public:
  explicit PiProtocol(agents::ProtocolHost& host) : host_(host) {}

  std::string_view agent_name() const override { return "Pi"; }
  void start(const agents::LaunchRequest& launch) override;
  void forget_agent() override;
  void apply_event(json::Value& value) override;

  void send_turn(std::string text, const std::vector<AgentImage>& images, bool steer) override;
  void interrupt() override;
  void set_model(const std::optional<std::string>& model) override;
  void set_reasoning(const ReasoningChoice& choice) override;
  void answer_question(const item::Question& question, std::size_t option) override;

  // Numbers the command ("quorline-code-N"); it is sent only while a program runs.
  void send_request(json::Value request);

 private:
  void apply_response(const json::Value& event);
  void apply_model(const json::Value& model);
  void apply_message_update(const json::Value& event);
  void apply_message_end(const json::Value& event);
  void apply_tool_end(const json::Value& event);
  void apply_turn_end();
  void apply_ui_request(const json::Value& request);

  agents::ProtocolHost& host_;
  std::uint64_t request_counter_ = 0;
  agents::MessageBlocks blocks_;  // of the message being streamed
  // Pi releases before the "agent_settled" line end a turn with "agent_end" only; a later
  // "agent_settled" for the same turn is then no second end.
  bool turn_ended_ = false;
  agents::OutputRate output_rate_;
};

}  // namespace qc::pi
