#include "mcp/router_reply.h"

namespace qc::mcp {

void RouterReply::send(ToolAnswer answer) {
  if (sent_) return;
  sent_ = true;
  if (has_channel_) {
    channel_.answer(std::move(answer));
    return;
  }
  if (deliver_) deliver_(std::move(answer));
}

}  // namespace qc::mcp
