#pragma once
// One agent kind's protocol on one thread: it reads the agent's output into the thread through
// the thread's ProtocolHost, writes the lines of the thread's turns, answers and changes to the
// agent, and keeps its own parse state (the message being streamed, the requests awaiting an
// answer, the request counter). The kind's backend makes it (AgentBackend::make_protocol).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_event.h"
#include "agents/core/agent_image.h"
#include "agents/core/launch_request.h"
#include "agents/core/tool_outcome.h"
#include "core/permission_mode.h"
#include "core/reasoning_choice.h"
#include "json/json.h"
#include "timeline/session_status.h"
#include "timeline/timeline_item.h"

namespace qc::agents {

class AgentProtocol {
 public:
  virtual ~AgentProtocol() = default;

  // The program as the notice of its exit names it.
  virtual std::string_view agent_name() const = 0;

  // --- the agent process

  // A new process of the thread runs: what the protocol knew of the last one goes, and the
  // first requests are written.
  virtual void start(const LaunchRequest& launch) = 0;
  // The process was stopped or ended: requests it never answered and the message it was
  // streaming are forgotten.
  virtual void forget_agent() = 0;

  // --- its output

  // One JSON value of the agent's standard output; takes what it keeps out of the value.
  virtual void apply_event(json::Value& value) = 0;
  // One message its backend's LineReader read; takes what it keeps out of it.
  virtual void apply_read_line(ReadLine& line) {}

  // --- the thread's lines to the agent

  // A user turn; `steer` while a turn runs.
  virtual void send_turn(std::string text, const std::vector<AgentImage>& images, bool steer) = 0;
  virtual void interrupt() = 0;
  virtual void set_model(const std::optional<std::string>& model) = 0;
  virtual void set_reasoning(const ReasoningChoice& choice) = 0;
  // False (and nothing sent) for a kind that always runs with full access.
  virtual bool set_permission_mode(PermissionMode mode) { return false; }
  // False (and nothing sent) for a kind without a fast mode.
  virtual bool set_fast_mode(bool on) { return false; }

  // The agent's background tasks: stopping one, moving a running tool call into one.
  virtual void stop_task(const std::string& task_id) {}
  virtual void move_to_background(const std::string& tool_id) {}

  // The user's answer to a permission prompt; the mode an "always" answer switches to.
  virtual std::optional<PermissionMode> answer_permission(const PermissionRequest& request,
                                                          PermissionDecision decision) {
    return std::nullopt;
  }
  // The answers to the questions of a question-tool call, or their dismissal.
  virtual void answer_questions(const PermissionRequest& request, const std::vector<AskQuestion>& questions,
                                const std::vector<std::optional<std::string>>& answers) {}
  virtual void dismiss_questions(const PermissionRequest& request) {}
  // The option chosen on a question card.
  virtual void answer_question(const item::Question& question, std::size_t option) {}
  // The outcome of one of the app's tools the agent called.
  virtual void answer_tool_call(const std::string& call_id, const ToolOutcome& outcome) {}
  // Asks about the members of the transcript's running swarms.
  virtual void ask_swarm_progress() {}
};

}  // namespace qc::agents
