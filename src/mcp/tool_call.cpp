#include "mcp/tool_call.h"

namespace qc::mcp {

namespace detail {
bool ReplyState::settle(ToolAnswer a) {
  {
    std::lock_guard lock(mu);
    if (answer) return false;
    answer = std::move(a);
  }
  cv.notify_all();
  return true;
}
}  // namespace detail

ToolReply& ToolReply::operator=(ToolReply&& other) noexcept {
  if (this != &other) {
    if (state_) state_->settle(Failure(std::string(kDroppedCall)));
    state_ = std::move(other.state_);
  }
  return *this;
}

ToolReply::~ToolReply() {
  if (state_) state_->settle(Failure(std::string(kDroppedCall)));
}

void ToolReply::answer(ToolAnswer answer) {
  if (!state_) return;
  state_->settle(std::move(answer));
  state_.reset();
}

ToolCallWait::ToolCallWait() : state_(std::make_shared<detail::ReplyState>()) {}

ToolAnswer ToolCallWait::wait() {
  std::unique_lock lock(state_->mu);
  state_->cv.wait(lock, [&] { return state_->answer.has_value(); });
  return *state_->answer;
}

void ToolCallWait::cancel(std::string_view text) { state_->settle(Failure(std::string(text))); }

ToolAnswer unavailable_tool(const std::string& name) {
  return Failure("Quorline Rido has no tool named " + name + ".");
}

}  // namespace qc::mcp
