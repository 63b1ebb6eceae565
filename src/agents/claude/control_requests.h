#pragma once
// The request objects of the workbench's control requests; each starts with "subtype".

#include <optional>
#include <string_view>

#include "core/permission_mode.h"
#include "core/reasoning_choice.h"
#include "json/json.h"

namespace qc::claude {

// Kind 0: {"subtype":"initialize"}
json::Value initialize_request();
// Kind 1: "model" is the model id, or "default" when the thread has none.
json::Value set_model_request(std::optional<std::string_view> model);
// Kind 2: "mode" is the permission mode's wire name.
json::Value set_permission_mode_request(PermissionMode mode);
// Kind 3: {"subtype":"apply_flag_settings","settings":settings}
json::Value apply_flag_settings_request(json::Value settings);
// Kind 4.
json::Value interrupt_request();
// Kind 5: moves the running tool call to the background.
json::Value background_tasks_request(std::string_view tool_use_id);
// Kind 6.
json::Value stop_task_request(std::string_view task_id);

// The flags sent right after a launch: "ultracode":true for the Ultracode choice, then
// "fastMode":true when fast mode is on; none when neither applies (nothing is sent then).
std::optional<json::Value> launch_flag_settings(const ReasoningChoice& choice, bool fast_mode);
// The flags sent when fast mode is switched: {"fastMode":on}.
json::Value fast_mode_flag_settings(bool fast_mode);
// The flags sent when the reasoning choice changes: "effortLevel" (the level's wire name,
// "xhigh" for Ultracode, null for Default and Ultrathink), then "ultracode".
json::Value reasoning_flag_settings(const ReasoningChoice& choice);

}  // namespace qc::claude
