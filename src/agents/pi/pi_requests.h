#pragma once
// The commands of Pi's RPC mode as a thread's session writes them, without their "id" (the
// session numbers every request it sends).

#include <string_view>
#include <vector>

#include "agents/core/agent_image.h"
#include "core/reasoning_level.h"
#include "json/json.h"

namespace qc::pi {

// {"type":"image","data":...,"mimeType":...}
json::Value image_block(const AgentImage& image);
// {"type":"prompt","message":...,"images":[...]} and "streamingBehavior":"steer" while a turn runs.
json::Value prompt(std::string_view message, const std::vector<AgentImage>& images, bool steer);
json::Value abort();
json::Value get_state();
json::Value get_available_thinking_levels();
// The model text split at its first "/": {"type":"set_model","provider":...,"modelId":...}.
json::Value set_model(std::string_view provider, std::string_view model_id);
json::Value set_thinking_level(ReasoningLevel level);

// Answers to an extension's UI request.
json::Value ui_cancelled(std::string_view id);
json::Value ui_confirmed(std::string_view id, bool confirmed);
json::Value ui_value(std::string_view id, std::string_view value);

}  // namespace qc::pi
