#pragma once
// The one-line summary of a jcode swarm agent, from the messages of its session's history.

#include <optional>
#include <string>

#include "json/json.h"

namespace qc {

// For an "assistant" message whose "content" is a string: its first non-blank line, trimmed,
// at most 200 characters. None otherwise.
std::optional<std::string> assistant_summary_line(const json::Value& message);

// The line of the newest message that gives one; `messages` is in the reply's order (an array,
// anything else gives none).
std::optional<std::string> latest_assistant_summary(const json::Value& messages);

}  // namespace qc
