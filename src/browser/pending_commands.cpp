#include "browser/pending_commands.h"

#include <algorithm>

namespace qc::browser {

bool PendingCommands::recent(const PendingCommand& c, Clock::time_point now) {
  return std::chrono::duration_cast<std::chrono::seconds>(now - c.issued_at).count() < 3;
}

void PendingCommands::add(std::string action, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::erase_if(list_, [now](const PendingCommand& c) { return !recent(c, now); });
  list_.push_back({std::move(action), now});
}

bool PendingCommands::take_echo(std::string_view action, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(list_.begin(), list_.end(),
                               [&](const PendingCommand& c) { return c.action == action && recent(c, now); });
  if (it == list_.end()) return false;
  list_.erase(it);
  return true;
}

std::vector<PendingCommand> PendingCommands::snapshot() const {
  std::lock_guard lock(mutex_);
  return list_;
}

}  // namespace qc::browser
