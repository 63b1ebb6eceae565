#pragma once
// Values read out of the agents' JSON events that several event handlers share.

#include <cstdint>
#include <optional>
#include <string>

#include "json/json.h"

namespace qc {

// The plain text of a tool result or message content: null gives "", a string itself, an array
// the texts of its blocks joined by "\n", anything else its compact JSON.
std::string value_text(const json::Value& value);
// The same, taking the texts out of the value instead of copying them (multi-MB tool results).
std::string take_value_text(json::Value& value);

// "[image]" for an image block, the "text" of a text block, none for every other block.
std::optional<std::string> content_block_text(const json::Value& block);

// A tool item's input, once its call runs or ends: while the input is still null, the streamed
// text is parsed as exactly one JSON value; on success it becomes the input and the text is
// emptied, otherwise nothing changes.
void finish_tool_input(json::Value& input, std::string& streamed_input);

// The context window from the "modelUsage" object of Claude Rido's "result": the active model's
// entry first, else the first entry with a usable "contextWindow" (a non-negative integer).
std::optional<std::uint64_t> context_window_from_model_usage(const json::Value& model_usage,
                                                             const std::optional<std::string>& active_model);

}  // namespace qc
