#include "mcp/tool_call_channel.h"

namespace qc::mcp {

bool ToolCallQueue::send(ToolCallRequest request) {
  std::lock_guard lock(mu_);
  if (!channel_) return false;
  auto boxed = std::make_shared<ToolCallRequest>(std::move(request));
  // Posted under the lock: the channel clears itself under it before its context goes, and a
  // post still pending then is discarded with the context, dropping its reply.
  QMetaObject::invokeMethod(
      context_,
      [self = this, boxed] {
        ToolCallChannel* channel;
        {
          std::lock_guard inner(self->mu_);
          channel = self->channel_;
        }
        if (channel) channel->deliver(std::move(*boxed));
      },
      Qt::QueuedConnection);
  return true;
}

ToolCallChannel::ToolCallChannel() : context_(std::make_unique<QObject>()), queue_(std::make_shared<ToolCallQueue>()) {
  queue_->channel_ = this;
  queue_->context_ = context_.get();
}

ToolCallChannel::~ToolCallChannel() {
  close();
  context_.reset();
}

void ToolCallChannel::close() {
  std::lock_guard lock(queue_->mu_);
  queue_->channel_ = nullptr;
}

void ToolCallChannel::deliver(ToolCallRequest request) {
  if (handler_) {
    handler_(std::move(request));
  } else {
    request.reply.answer(unavailable_tool(request.name));
  }
}

}  // namespace qc::mcp
