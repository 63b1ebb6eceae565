#include "mcp/tool_call_channel.h"

namespace qc::mcp {

ToolCallChannel::ToolCallChannel()
    : receiver_(std::make_unique<process::BatchReceiver<ToolCallRequest>>([this](std::vector<ToolCallRequest>&& batch) {
        for (auto& request : batch) {
          if (handler_) {
            handler_(std::move(request));
          } else {
            request.reply.answer(unavailable_tool(request.name));
          }
        }
      })) {}

ToolCallChannel::~ToolCallChannel() { receiver_->close(); }

void ToolCallChannel::set_handler(Handler handler) { handler_ = std::move(handler); }

}  // namespace qc::mcp
