#pragma once
// What an agent program's reader threads report to its session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"

namespace qc::agents {

struct AgentEvent {
  enum class Kind : std::uint8_t { Json, Line, Exited };

  Kind kind = Kind::Line;
  json::Value json;              // Kind::Json: one parsed value, key order kept
  std::string line;              // Kind::Line
  std::optional<int> exit_code;  // Kind::Exited: none when a signal ended the program

  static AgentEvent json_value(json::Value value);
  static AgentEvent text_line(std::string text);
  static AgentEvent exited(std::optional<int> code);
};

// A standard-output line as the session gets it: trimmed; none when blank; Json when the text is
// exactly one JSON value (nested at most 128 deep), else Line with the trimmed text.
std::optional<AgentEvent> agent_stdout_event(std::string_view line);

}  // namespace qc::agents
