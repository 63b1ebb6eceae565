#pragma once
// The writing end of an agent program's stdin channel. Each call carries one whole message
// (one compact JSON text, no line feed); the writer thread adds the line feed.

#include <string>

#include "json/value_fwd.h"

namespace qc {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // False when the channel is closed because the program has ended; the message is then dropped.
  virtual bool send(std::string message) = 0;
};

// Writes the value in compact form as one message; a closed channel drops it silently.
void send_json_line(MessageSink& sink, const json::Value& value);

}  // namespace qc
