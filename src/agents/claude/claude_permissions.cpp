// Claude Rido's can_use_tool requests (its question tool included) and the user's answers to
// them.

#include "agents/claude/claude_messages.h"
#include "agents/claude/claude_protocol.h"
#include "agents/claude/permission_answers.h"
#include "agents/core/json_access.h"

namespace qc::claude {

using namespace agent_json;

namespace {

std::optional<PermissionMode> permission_mode_from_suggestions(const std::vector<json::Value>& suggestions) {
  for (const auto& s : suggestions) {
    if (!is_text(s, "type", "setMode")) continue;
    const auto& mode = member(s, "mode");
    if (!mode.is_string()) continue;
    if (auto parsed = parse_permission_mode(mode.get_ref<const std::string&>())) return parsed;
  }
  return std::nullopt;
}

bool switches_to_bypass(const json::Value& suggestion) {
  return is_text(suggestion, "type", "setMode") && is_text(suggestion, "mode", "bypassPermissions");
}

}  // namespace

void ClaudeProtocol::receive_permission_request(const std::string& request_id, const json::Value& request) {
  PermissionRequest record;
  record.request_id = request_id;
  record.input = member(request, "input");
  const auto& suggestions = member(request, "permission_suggestions");
  if (suggestions.is_array())
    for (const auto& s : suggestions) record.suggestions.push_back(s);
  host_.mark_updated();
  const auto& name_v = member(request, "tool_name");
  std::string name = name_v.is_string() ? name_v.get<std::string>() : "Tool";
  std::optional<QuestionSet> questions;
  if (name == "AskUserQuestion")
    if (auto qs = ask_questions_from_input(record.input)) questions.emplace(std::move(*qs));
  host_.request_permission(text_of(request, "tool_use_id"), std::move(name), std::move(record), std::move(questions));
}

std::optional<PermissionMode> ClaudeProtocol::answer_permission(const PermissionRequest& request,
                                                                PermissionDecision decision) {
  json::Value answer;
  std::optional<PermissionMode> new_mode;
  switch (decision) {
    case PermissionDecision::Allow: answer = allow_answer(request.input); break;
    case PermissionDecision::Always: {
      // A switch to bypassing permissions stays on the item for the user to see; it is never
      // granted in passing by "always allow".
      json::Value granted = json::Value::array();
      std::vector<json::Value> kept;
      for (const auto& s : request.suggestions)
        if (!switches_to_bypass(s)) {
          granted.push_back(s);
          kept.push_back(s);
        }
      answer = always_answer(request.input, std::move(granted));
      new_mode = permission_mode_from_suggestions(kept);
      break;
    }
    case PermissionDecision::Deny: answer = deny_answer(); break;
  }
  if (auto* agent = host_.agent()) send_control_response(*agent, request.request_id, std::move(answer));
  return new_mode;
}

void ClaudeProtocol::answer_questions(const PermissionRequest& request, const std::vector<AskQuestion>& questions,
                                      const std::vector<std::optional<std::string>>& answers) {
  if (auto* agent = host_.agent())
    send_control_response(*agent, request.request_id,
                          questions_answer(request.input, ask_answers_object(questions, answers)));
}

void ClaudeProtocol::dismiss_questions(const PermissionRequest& request) {
  if (auto* agent = host_.agent()) send_control_response(*agent, request.request_id, questions_dismissed_answer());
}

}  // namespace qc::claude
