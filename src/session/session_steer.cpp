// Steering a queued message into the running turn.

#include "session/session.h"

namespace qc {

void Session::steer_queued(std::size_t index) {
  if (index >= queue.size()) return;
  // A host steers from its own queue: its first message unless another is named.
  json::Value action = {{"action", "steer_queued"}};
  if (index != 0) action["index"] = index;
  if (relay_to_host(std::move(action))) return;
  const QueuedMessage next = queue[index];
  steering_ = true;
  steer_failed_ = false;
  send_message(next.text, next.attachments);
  steering_ = false;
  if (!steer_failed_ && index < queue.size() && queue[index].text == next.text) remove_queued_message(index);
}

}  // namespace qc
