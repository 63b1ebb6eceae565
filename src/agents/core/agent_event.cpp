#include "agents/core/agent_event.h"

#include "text/white_space.h"

namespace qc::agents {

AgentEvent AgentEvent::json_value(json::Value value) {
  AgentEvent e;
  e.kind = Kind::Json;
  e.json = std::move(value);
  return e;
}

AgentEvent AgentEvent::text_line(std::string text) {
  AgentEvent e;
  e.kind = Kind::Line;
  e.line = std::move(text);
  return e;
}

AgentEvent AgentEvent::exited(std::optional<int> code) {
  AgentEvent e;
  e.kind = Kind::Exited;
  e.exit_code = code;
  return e;
}

std::optional<AgentEvent> agent_stdout_event(std::string_view line) {
  const std::string_view text = text::trim(line);
  if (text.empty()) return std::nullopt;
  // Agents repeat keys only by mistake; the later value wins rather than losing the message.
  json::ReadOptions options;
  options.duplicates = json::Duplicates::last_wins;
  options.max_depth = 128;
  if (text.front() == '{' || text.front() == '[' || text.front() == '"' || text.front() == '-' ||
      (text.front() >= '0' && text.front() <= '9') || text.front() == 't' || text.front() == 'f' ||
      text.front() == 'n') {
    if (auto parsed = json::read(text, options)) return AgentEvent::json_value(std::move(*parsed.value));
  }
  return AgentEvent::text_line(std::string(text));
}

}  // namespace qc::agents
