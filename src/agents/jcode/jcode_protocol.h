#pragma once
// jcode's stdio API on one thread: its events and the answers to the thread's requests read into
// the thread, and the thread's requests written to it. Requests carry a label that the answer
// consumes and an error notice names; those scoped to the jcode session wait until jcode
// attached one.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "agents/core/agent_protocol.h"
#include "agents/core/protocol_host.h"

namespace qc::jcode {

// A session-scoped request written before jcode attached a session.
struct HeldRequest {
  json::Value body;
  std::string label;
};

class JcodeProtocol final : public agents::AgentProtocol {
 public:
  explicit JcodeProtocol(agents::ProtocolHost& host) : host_(host) {}

  std::string_view agent_name() const override { return "jcode"; }
  void start(const agents::LaunchRequest& launch) override;
  void forget_agent() override {}  // a new process starts its protocol state afresh
  void apply_event(json::Value& value) override;

  void send_turn(std::string text, const std::vector<AgentImage>& images, bool steer) override;
  void interrupt() override;
  void set_model(const std::optional<std::string>& model) override;
  void set_reasoning(const ReasoningChoice& choice) override;
  void answer_tool_call(const std::string& call_id, const agents::ToolOutcome& outcome) override;
  void ask_swarm_progress() override;

  // Numbers the request and keeps its label; it is sent only while a program runs.
  void send_request(std::string label, json::Value request);
  // The same, for the attached jcode session; held until one is attached.
  void send_session_request(std::string label, json::Value request);

  // The answers about a swarm's members ("list_sessions", "peek_session").
  void apply_swarm_sessions(const json::Value& sessions);
  void apply_swarm_history(const std::string& session_id, const json::Value& messages);

  std::map<std::uint64_t, std::string> requests;  // id -> label, until answered
  std::optional<std::string> session;             // the jcode session attached
  std::optional<std::string> model_provider;      // as jcode's "model_info" names it
  std::vector<HeldRequest> awaiting_attach;
  bool tools_stale = false;  // the app's tools are set up again at the turn's end
  // The browser paragraph for the reminder on the first message after a start.
  std::optional<std::string> pending_system_reminder;
  bool system_reminder_sent = false;

 private:
  void create_session();
  void configure_tools();
  std::size_t message_item(const std::string& message_id);
  void apply_error(const std::optional<std::string>& label, const json::Value& value);
  void apply_attached(const json::Value& value);
  void apply_tool_done(const json::Value& value);
  void apply_turn_done();
  void apply_usage(const json::Value& value);
  void add_spawned_swarm_member(std::size_t tool_item, const std::string& output);

  agents::ProtocolHost& host_;
  std::uint64_t request_counter_ = 0;
  std::map<std::string, std::size_t, std::less<>> messages_;  // message id -> assistant item
};

}  // namespace qc::jcode
