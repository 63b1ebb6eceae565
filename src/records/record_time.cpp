#include "records/record_time.h"

#include <limits>

namespace qc {

std::uint64_t millis_since_epoch(std::chrono::system_clock::time_point time) {
  const auto since = time.time_since_epoch();
  if (since.count() < 0) return 0;
  return static_cast<std::uint64_t>(std::chrono::floor<std::chrono::milliseconds>(since).count());
}

std::uint64_t now_millis() { return millis_since_epoch(std::chrono::system_clock::now()); }

std::chrono::system_clock::time_point wall_time(std::uint64_t millis) {
  using clock = std::chrono::system_clock;
  constexpr auto most = std::chrono::duration_cast<std::chrono::milliseconds>(clock::duration::max()).count();
  const auto ms = millis > static_cast<std::uint64_t>(most) ? most : static_cast<std::int64_t>(millis);
  return clock::time_point(std::chrono::duration_cast<clock::duration>(std::chrono::milliseconds(ms)));
}

}  // namespace qc
