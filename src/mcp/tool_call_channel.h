#pragma once
// The channel of tool calls from the MCP connection threads to the UI thread. Whoever routes
// the tools (the workspace) sets the handler; until then every call is answered as a tool the
// program does not have, through the same path.

#include <functional>
#include <memory>

#include "mcp/tool_call.h"
#include "process/batch_channel.h"

namespace qc::mcp {

using ToolCallSender = std::shared_ptr<process::BatchSender<ToolCallRequest>>;

class ToolCallChannel {
 public:
  using Handler = std::function<void(ToolCallRequest request)>;

  // Delivers on the thread that makes the channel (the UI thread).
  ToolCallChannel();
  ~ToolCallChannel();  // closes: calls still queued are dropped, later sends fail

  // Any thread may send; a send fails once the channel is closed.
  ToolCallSender sender() const { return receiver_->sender(); }
  // The handler answers each request's reply exactly once, now or later.
  void set_handler(Handler handler);
  void close() { receiver_->close(); }

 private:
  Handler handler_;
  std::unique_ptr<process::BatchReceiver<ToolCallRequest>> receiver_;
};

}  // namespace qc::mcp
