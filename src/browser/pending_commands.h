#pragma once
// The commands the program itself gave the tool, kept for 3 seconds so that the daemon's echo of
// one on the stream is not taken for the agent driving the browser.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qc::browser {

struct PendingCommand {
  std::string action;
  std::chrono::steady_clock::time_point issued_at;
};

class PendingCommands {
 public:
  using Clock = std::chrono::steady_clock;
  // An entry is recent while it is less than 3 whole seconds old.
  static bool recent(const PendingCommand& c, Clock::time_point now);

  // Drops the entries that are no longer recent, then appends one.
  void add(std::string action, Clock::time_point now = Clock::now());
  // An echo of a recent command of that action: removes the first such entry and answers true.
  // False means somebody else (the agent) gave the command.
  bool take_echo(std::string_view action, Clock::time_point now = Clock::now());
  std::vector<PendingCommand> snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::vector<PendingCommand> list_;
};

}  // namespace qc::browser
