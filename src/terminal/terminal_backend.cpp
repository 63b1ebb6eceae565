#include "terminal/terminal_backend.h"

#include <mutex>
#include <utility>

namespace qc::terminal {

std::vector<TerminalEvent> TerminalBackend::feed(std::string_view bytes) {
  const std::shared_ptr<SharedTerminal>& shared = terminal();
  if (!shared || bytes.empty()) return {};
  std::string replies;
  std::vector<TerminalEvent> events;
  {
    std::lock_guard lock(shared->mu);
    shared->core.feed(bytes);
    replies = shared->core.take_replies();
    events = shared->core.take_events();
  }
  if (!replies.empty()) write(std::move(replies));
  return events;
}

}  // namespace qc::terminal
