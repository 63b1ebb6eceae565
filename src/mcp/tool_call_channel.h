#pragma once
// The channel of tool calls from the MCP connection threads to the UI thread. Whoever routes
// the tools (the tool router) sets the handler; until then every call is answered as a tool the
// program does not have, through the same path.
//
// Each call is posted on its own rather than batched: calls are few, and each one blocks an
// agent until it is answered, so the wake-up must be immediate.

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <mutex>

#include "mcp/tool_call.h"

namespace qc::mcp {

class ToolCallChannel;

// The sending end, shared by every connection thread.
class ToolCallQueue {
 public:
  // False once the channel is closed: the request is dropped, and its reply with it.
  bool send(ToolCallRequest request);

 private:
  friend class ToolCallChannel;
  std::mutex mu_;
  ToolCallChannel* channel_ = nullptr;  // cleared under the lock when the channel closes
  QObject* context_ = nullptr;
};

using ToolCallSender = std::shared_ptr<ToolCallQueue>;

class ToolCallChannel {
 public:
  using Handler = std::function<void(ToolCallRequest request)>;

  // Delivers on the thread that makes the channel (the UI thread).
  ToolCallChannel();
  ~ToolCallChannel();  // closes: calls not yet delivered are dropped, later sends fail
  ToolCallChannel(const ToolCallChannel&) = delete;
  ToolCallChannel& operator=(const ToolCallChannel&) = delete;

  ToolCallSender sender() const { return queue_; }
  // The handler answers each request's reply exactly once, now or later.
  void set_handler(Handler handler) { handler_ = std::move(handler); }
  void close();

 private:
  friend class ToolCallQueue;
  void deliver(ToolCallRequest request);

  Handler handler_;
  std::unique_ptr<QObject> context_;
  std::shared_ptr<ToolCallQueue> queue_;
};

}  // namespace qc::mcp
