#pragma once
// The answer objects of the workbench's control responses to Claude Rido's own requests:
// permission prompts and the question tool.

#include "json/json.h"

namespace qc::claude {

// "allow" once: {"behavior":"allow","updatedInput":input}
json::Value allow_answer(json::Value tool_input);
// "always": {"behavior":"allow","updatedInput":input,"updatedPermissions":suggestions}
json::Value always_answer(json::Value tool_input, json::Value suggestions);
// "deny": {"behavior":"deny","message":"The user declined this tool use."}
json::Value deny_answer();
// The questions answered: "updatedInput" carries the request input's "questions" as it came
// (null when absent), then the answers object.
json::Value questions_answer(const json::Value& request_input, json::Value answers);
// {"behavior":"deny","message":"The user dismissed the questions without answering."}
json::Value questions_dismissed_answer();

}  // namespace qc::claude
