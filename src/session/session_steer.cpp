// Steering a queued message into the running turn.

#include "session/session.h"

namespace qc {

void Session::steer_queued(std::size_t index) {
  if (remote || index >= queue.size()) return;
  const QueuedMessage next = queue[index];
  steering_ = true;
  steer_failed_ = false;
  send_message(next.text, next.attachments);
  steering_ = false;
  if (!steer_failed_ && index < queue.size() && queue[index].text == next.text) remove_queued_message(index);
}

}  // namespace qc
