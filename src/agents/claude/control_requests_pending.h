#pragma once
// Numbering of the workbench's control requests and matching Claude Rido's replies to them.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "agents/claude/control_kind.h"
#include "agents/core/message_sink.h"
#include "json/json.h"

namespace qc::claude {

// Claude Rido's answer to one of the workbench's pending control requests.
struct ControlReply {
  ControlKind kind = ControlKind::Initialize;
  bool ok = true;
  std::string error;     // when !ok: the reply's "error" text, or "unknown error"
  json::Value response;  // when ok: the reply's "response" (null when missing)

  // "Failed to {label}: {error}" for a failed reply.
  std::string failure_text() const { return control_failure_text(kind, error); }
};

class PendingControls {
 public:
  // Advances the counter and forms the id "quorline-code-N". When a program runs (the channel is
  // given) the id is recorded with its kind and the request is sent; otherwise nothing is sent
  // and nothing recorded. Returns the id either way.
  std::string send(MessageSink* stdin_channel, ControlKind kind, json::Value request);

  // Reads the "response" object of a control_response message: takes the pending request it
  // answers; none when its "request_id" names no pending request.
  std::optional<ControlReply> take_reply(const json::Value& response);

  // The program that would answer them is gone; the counter goes on.
  void clear() { pending_.clear(); }

  bool is_pending(const std::string& request_id) const { return pending_.count(request_id) != 0; }
  std::size_t pending_count() const { return pending_.size(); }
  std::uint64_t counter() const { return counter_; }

 private:
  std::uint64_t counter_ = 0;
  std::unordered_map<std::string, ControlKind> pending_;
};

}  // namespace qc::claude
