#pragma once
// What an agent program's reader threads report to its session.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"

namespace simdjson::dom {
class element;
}

namespace qc::agents {

// A message of the agent read on the reader thread straight into the form its protocol applies,
// rather than into a Value: the kinds that come by the thousand or carry megabytes. Each
// protocol knows its own.
struct ReadLine {
  virtual ~ReadLine() = default;
};

struct AgentEvent {
  // Unreadable: a line of the agent's messages that could not be read; `line` says why.
  // Read: a message its protocol's LineReader took.
  enum class Kind : std::uint8_t { Json, Line, Exited, Unreadable, Read };

  Kind kind = Kind::Line;
  json::Value json;                // Kind::Json: one parsed value, key order kept
  std::shared_ptr<ReadLine> read;  // Kind::Read; the protocol takes what it keeps out of it
  std::string line;                // Kind::Line, Kind::Unreadable
  std::optional<int> exit_code;    // Kind::Exited: none when a signal ended the program
  std::optional<int> exit_signal;  // Kind::Exited: the signal that ended it, when one did

  static AgentEvent json_value(json::Value value);
  static AgentEvent read_line(std::shared_ptr<ReadLine> line);
  static AgentEvent text_line(std::string text);
  static AgentEvent unreadable(std::string why);
  static AgentEvent exited(std::optional<int> code, std::optional<int> signal = std::nullopt);
};

// A protocol's reader of its hot messages: the read message, or none to have the line read as a
// Value. Runs on the agent's reader thread.
using LineReader = std::shared_ptr<ReadLine> (*)(const simdjson::dom::element& root);

// The longest standard-output line an agent may write; a longer one is left out with a notice.
inline constexpr std::size_t kMaxAgentLineBytes = std::size_t{256} << 20;
// What is kept of a line that is no message (standard error, or standard output that is not
// JSON): its start, for the exit notice. Cut as it is read, so a huge one is never copied whole.
inline constexpr std::size_t kKeptLineBytes = 2 * 1024;

// A standard-output line as the session gets it: trimmed; none when blank; Json when the text is
// exactly one JSON value (nested at most 128 deep), else Line with the trimmed text (cut to
// kKeptLineBytes, text::cut_bytes). A line that
// starts like a JSON object but is not one is Unreadable. A number beyond the range of a double
// is read as null, the value of a missing or invalid field, so the message still counts.
// `readable_after`: how many bytes after the line may be read (a line in a string with room to
// spare); with read_padding of them the JSON is read in place rather than first copied.
// `reader`, when given, is offered every message that json::read would read (see LineReader).
std::optional<AgentEvent> agent_stdout_event(std::string_view line, std::size_t readable_after = 0,
                                             LineReader reader = nullptr);

// The Unreadable event of a line longer than kMaxAgentLineBytes.
AgentEvent overlong_line_event(std::size_t bytes);

}  // namespace qc::agents
