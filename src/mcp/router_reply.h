#pragma once
// One answer's way back to the agent that called one of the app's tools: the MCP call waiting on
// its connection thread, or a function that hands it on (a jcode agent's call in its own
// protocol). Answers once; later answers are ignored.

#include <functional>

#include "mcp/tool_call.h"

namespace qc::mcp {

class RouterReply {
 public:
  RouterReply() = default;
  explicit RouterReply(ToolReply channel) : channel_(std::move(channel)), has_channel_(true) {}
  // Hands the answer to `deliver`; dropped unanswered, it never runs.
  explicit RouterReply(std::function<void(ToolAnswer)> deliver) : deliver_(std::move(deliver)) {}
  RouterReply(RouterReply&&) noexcept = default;
  RouterReply& operator=(RouterReply&&) noexcept = default;

  void send(ToolAnswer answer);
  bool sent() const { return sent_; }

 private:
  ToolReply channel_;
  bool has_channel_ = false;
  std::function<void(ToolAnswer)> deliver_;
  bool sent_ = false;
};

}  // namespace qc::mcp
