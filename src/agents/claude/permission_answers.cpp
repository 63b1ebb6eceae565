#include "agents/claude/permission_answers.h"

namespace qc::claude {

json::Value allow_answer(json::Value tool_input) {
  json::Value answer = json::Value::object();
  answer["behavior"] = "allow";
  answer["updatedInput"] = std::move(tool_input);
  return answer;
}

json::Value always_answer(json::Value tool_input, json::Value suggestions) {
  json::Value answer = allow_answer(std::move(tool_input));
  answer["updatedPermissions"] = std::move(suggestions);
  return answer;
}

json::Value deny_answer() {
  json::Value answer = json::Value::object();
  answer["behavior"] = "deny";
  answer["message"] = "The user declined this tool use.";
  return answer;
}

json::Value questions_answer(const json::Value& request_input, json::Value answers) {
  json::Value input = json::Value::object();
  json::Value questions = nullptr;
  if (request_input.is_object()) {
    auto it = request_input.find("questions");
    if (it != request_input.end()) questions = *it;
  }
  input["questions"] = std::move(questions);
  input["answers"] = std::move(answers);
  return allow_answer(std::move(input));
}

json::Value questions_dismissed_answer() {
  json::Value answer = json::Value::object();
  answer["behavior"] = "deny";
  answer["message"] = "The user dismissed the questions without answering.";
  return answer;
}

}  // namespace qc::claude
