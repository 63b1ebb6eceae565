#pragma once
// The speed of one streamed reply, from its first delta to its end, in output tokens a second.

#include <chrono>
#include <cstdint>
#include <optional>

namespace qc::agents {

class OutputRate {
 public:
  using Clock = std::chrono::steady_clock;

  // A new message: nothing is measured yet.
  void reset() { started_.reset(); }
  // A delta of the message arrived; the first one starts the measure.
  void delta();
  // The tokens the agent counted so far, while measuring.
  void count(std::uint64_t tokens);
  // The message ended: its rate, from `tokens` or else the last count, when at least 16 tokens
  // took at least a quarter of a second. The measure ends either way.
  std::optional<double> finish(std::optional<std::uint64_t> tokens);

 private:
  std::optional<Clock::time_point> started_;
  std::uint64_t count_ = 0;
};

}  // namespace qc::agents
