#include "agents/core/agent_event.h"

#include <cmath>
#include <cstdlib>

#include "json/read_keeping_parser.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::agents {
namespace {

constexpr std::size_t kKeptParserBytes = std::size_t{256} << 10;
constexpr std::string_view kUnreadablePrefix = "Couldn't read a line of the agent's output: ";

bool is_number_byte(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text with every number a double cannot hold written as null; none when there is none.
std::optional<std::string> null_huge_numbers(std::string_view text) {
  std::string out;
  bool replaced = false;
  bool in_string = false;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      continue;
    }
    if (c != '-' && !(c >= '0' && c <= '9')) continue;
    std::size_t end = i;
    while (end < text.size() && is_number_byte(text[end])) ++end;
    const std::string token(text.substr(i, end - i));
    if (std::isinf(std::strtod(token.c_str(), nullptr))) {
      out.append(text, copied, i - copied);
      out += "null";
      copied = end;
      replaced = true;
    }
    i = end - 1;
  }
  if (!replaced) return std::nullopt;
  out.append(text, copied);
  return out;
}

}  // namespace

AgentEvent AgentEvent::json_value(json::Value value) {
  AgentEvent e;
  e.kind = Kind::Json;
  e.json = std::move(value);
  return e;
}

AgentEvent AgentEvent::read_line(std::shared_ptr<ReadLine> line) {
  AgentEvent e;
  e.kind = Kind::Read;
  e.read = std::move(line);
  return e;
}

AgentEvent AgentEvent::text_line(std::string text) {
  AgentEvent e;
  e.kind = Kind::Line;
  e.line = std::move(text);
  return e;
}

AgentEvent AgentEvent::unreadable(std::string why) {
  AgentEvent e;
  e.kind = Kind::Unreadable;
  e.line = std::string(kUnreadablePrefix) + why;
  return e;
}

AgentEvent AgentEvent::exited(std::optional<int> code, std::optional<int> signal) {
  AgentEvent e;
  e.kind = Kind::Exited;
  e.exit_code = code;
  e.exit_signal = signal;
  return e;
}

AgentEvent overlong_line_event(std::size_t bytes) {
  return AgentEvent::unreadable("a line of " + std::to_string(bytes >> 20) + " MiB is longer than " +
                                std::to_string(kMaxAgentLineBytes >> 20) + " MiB and was left out");
}

std::optional<AgentEvent> agent_stdout_event(std::string_view line, std::size_t readable_after, LineReader reader) {
  const std::string_view text = text::trim(line);
  if (text.empty()) return std::nullopt;
  // Agents repeat keys only by mistake; the later value wins rather than losing the message.
  json::ReadOptions options;
  options.duplicates = json::Duplicates::last_wins;
  options.max_depth = 128;
  options.padded = std::size_t(line.data() + line.size() - (text.data() + text.size())) + readable_after >=
                   json::read_padding;
  if (text.front() == '{' || text.front() == '[' || text.front() == '"' || text.front() == '-' ||
      (text.front() >= '0' && text.front() <= '9') || text.front() == 't' || text.front() == 'f' ||
      text.front() == 'n') {
    // Tool results of a few kilobytes come in every turn: the reader keeps its parser for them.
    json::ReadResult parsed;
    if (reader) {
      std::shared_ptr<ReadLine> read;
      bool taken = false;
      parsed = json::read_or_take(
          text, options, kKeptParserBytes,
          [&](const simdjson::dom::element& root) { return bool(read = reader(root)); }, taken);
      if (taken) return AgentEvent::read_line(std::move(read));
    } else {
      parsed = json::read_keeping_parser(text, options, kKeptParserBytes);
    }
    if (!parsed && parsed.error.message == "number out of range")
      if (auto nulled = null_huge_numbers(text)) parsed = json::read(*nulled, options);
    if (parsed) return AgentEvent::json_value(std::move(*parsed.value));
    // Agents write their messages as objects: one that can't be read is told, not kept as text.
    if (text.front() == '{') return AgentEvent::unreadable(parsed.error.text());
  }
  return AgentEvent::text_line(text::cut_bytes(std::string(text.substr(0, kKeptLineBytes + 1)), kKeptLineBytes));
}

}  // namespace qc::agents
