#include "agents/core/output_rate.h"

namespace qc::agents {

void OutputRate::delta() {
  if (started_) return;
  started_ = Clock::now();
  count_ = 0;
}

void OutputRate::count(std::uint64_t tokens) {
  if (started_) count_ = tokens;
}

std::optional<double> OutputRate::finish(std::optional<std::uint64_t> tokens) {
  if (!started_) return std::nullopt;
  const auto started = *started_;
  started_.reset();
  const std::uint64_t n = tokens.value_or(count_);
  if (n < 16) return std::nullopt;
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (seconds < 0.25) return std::nullopt;
  return static_cast<double>(n) / seconds;
}

}  // namespace qc::agents
