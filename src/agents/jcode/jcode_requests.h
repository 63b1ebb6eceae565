#pragma once
// The requests of jcode's stdio API as a thread's session writes them. Each builder gives the
// request's own fields (starting with "req") with the label shown when jcode refuses it
// ("jcode couldn't {label}: {error}") and whether it is scoped to the jcode session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_image.h"
#include "agents/core/tool_outcome.h"
#include "core/reasoning_choice.h"
#include "json/json.h"

namespace qc::jcode {

inline constexpr std::string_view kClientName = "quorline-code/0.1.6";

struct Request {
  json::Value body;  // the request's own fields, "req" first
  std::string label;
  bool session_scoped = false;  // gets "session_id" of the attached jcode session
};

Request hello();
Request attach_session(std::string_view session_id);
Request create_session(std::string_view working_dir);
// "tools" is the jcode tool configuration for the thread's flags.
Request configure_tools(json::Value tools);
Request set_model(std::string_view model);
// Only a level or Ultracode (sent as "xhigh") is told to jcode; none for Default and Ultrathink.
std::optional<Request> set_reasoning_effort(const ReasoningChoice& choice);
// "system_reminder" is added only when given.
Request send_message(std::string_view content, const std::vector<AgentImage>& images,
                     std::optional<std::string> system_reminder);
Request soft_interrupt(std::string_view content, const std::vector<AgentImage>& images);
Request cancel();

using agents::ToolOutcome;
// "output" is the result pretty-printed with two-space indentation (empty on failure);
// "error" is the error text on failure, null on success.
Request tool_result(std::string_view call_id, const ToolOutcome& outcome);
Request list_sessions();
Request peek_session(std::string_view session_id);

// [[media type, base64], ...] in attachment order; an empty array without images.
json::Value image_list(const std::vector<AgentImage>& images);

// The "system_reminder" of a "send_message": the orchestrator sections, then the launch's
// paragraphs, joined by two line feeds; none when both are empty.
std::optional<std::string> system_reminder(std::string_view orchestrator_sections, std::string_view paragraphs);

// The envelope of a session's request: the body, then "session_id" when given, "v":1 and "id".
json::Value envelope(const json::Value& body, std::optional<std::string_view> session_id, std::uint64_t id);

// The three requests of the one-shot cancel client, in its own key order ("v", "id", "req", fields):
// hello (id 1), attach_session (id 2) and cancel (id 3) for the given session.
std::vector<json::Value> cancel_client_requests(std::string_view session_id);
inline constexpr std::uint64_t kCancelRequestId = 3;

// "jcode couldn't {label}: {message}", or "jcode: {message}" for an error that answers no known request.
std::string error_notice_text(const std::optional<std::string>& label, std::string_view message);

}  // namespace qc::jcode
