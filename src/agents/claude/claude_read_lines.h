#pragma once
// Claude Rido's messages that come by the thousand or carry megabytes, read on the reader thread
// straight from simdjson's document: the streamed text deltas, and the user messages with the
// tools' results. Every other message is read as a Value.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_event.h"

namespace qc::claude {

// A "stream_event" line with a "content_block_delta" of type "text_delta", of the thread's own
// agent (no parent tool call).
struct TextDeltaLine final : agents::ReadLine {
  std::optional<std::string> session_id;
  std::uint64_t block = 0;  // the event's "index"
  std::string text;
};

// A "user" message of the thread's own agent: its interruption marks and tools' results in order.
struct UserLine final : agents::ReadLine {
  struct Block {
    bool interrupted = false;  // a text block that says the request was interrupted
    std::string tool_use_id;   // else a tool's result
    std::string text;
    bool is_error = false;
  };
  std::optional<std::string> session_id;
  std::vector<Block> blocks;
};

// The LineReader of Claude Rido's backend: one of the lines above, or none for a line read as a
// Value (any other message, or a shape these do not hold, such as a result that is no text).
std::shared_ptr<agents::ReadLine> read_hot_line(const simdjson::dom::element& root);

// Whether a user text block marks an interrupted request.
bool is_interruption_text(std::string_view text);

}  // namespace qc::claude
