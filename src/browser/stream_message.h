#pragma once
// The daemon's messages on the frame stream: JSON objects tagged by "type" (or arrays whose first
// element is the tag and whose others are the fields in order). A message that breaks the rules
// (a missing, repeated or mistyped field, text after the value, nesting beyond 128) is dropped.

#include <optional>
#include <string>
#include <string_view>

namespace qc::browser {

struct StreamMessage {
  enum class Kind { Frame, Url, Status, Command, Other };
  Kind kind = Kind::Other;
  std::string text;  // Frame: the Base64 JPEG; Url: the address; Command: the action
  bool connected = false;                     // Status
  float device_width = 0, device_height = 0;  // Frame
};

std::optional<StreamMessage> parse_stream_message(std::string_view text);

}  // namespace qc::browser
