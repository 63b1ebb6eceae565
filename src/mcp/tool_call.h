#pragma once
// A tool call on its way from an MCP connection thread to the UI thread, and the one answer
// that comes back. The connection thread blocks on the answer; nothing else does.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/result.h"
#include "json/json.h"

namespace qc::mcp {

// A success value for the agent, or a failure text the agent sees as an error result.
using ToolAnswer = Result<json::Value>;

inline constexpr std::string_view kShuttingDown = "Quorline Rido is shutting down.";
inline constexpr std::string_view kDroppedCall = "Quorline Rido dropped the call.";

namespace detail {
struct ReplyState {
  std::mutex mu;
  std::condition_variable cv;
  std::optional<ToolAnswer> answer;
  // Settles the call once; later answers are ignored.
  bool settle(ToolAnswer a);
};
}  // namespace detail

// The answering end, held by whoever handles the call. It answers once; dropping it without an
// answer tells the caller the call was dropped.
class ToolReply {
 public:
  ToolReply() = default;
  explicit ToolReply(std::shared_ptr<detail::ReplyState> state) : state_(std::move(state)) {}
  ToolReply(ToolReply&&) noexcept = default;
  ToolReply& operator=(ToolReply&& other) noexcept;
  ToolReply(const ToolReply&) = delete;
  ToolReply& operator=(const ToolReply&) = delete;
  ~ToolReply();

  void answer(ToolAnswer answer);
  bool answered() const { return !state_; }

 private:
  std::shared_ptr<detail::ReplyState> state_;
};

// One tool call: the calling thread's id, the tool name as the agent sent it (it may carry a
// prefix) and its arguments as sent.
struct ToolCallRequest {
  std::string thread;
  std::string name;
  json::Value arguments;
  ToolReply reply;
};

// The waiting end of one call.
class ToolCallWait {
 public:
  ToolCallWait();
  ToolReply reply() { return ToolReply(state_); }
  // Blocks until the call is answered, dropped or cancelled.
  ToolAnswer wait();
  // Settles the call from the waiting side (the server going away).
  void cancel(std::string_view text);

 private:
  std::shared_ptr<detail::ReplyState> state_;
};

// What a call of a tool the app does not have gets, and every call while nothing routes them.
ToolAnswer unavailable_tool(const std::string& name);

}  // namespace qc::mcp
