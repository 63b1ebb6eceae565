#pragma once
// How long ago a moment was, or how long until it comes, as the lists show it beside a row.

#include <cstdint>
#include <string>

namespace qc::clock {

// Times are milliseconds since the Unix epoch; `now` is the caller's wall clock.
// "now", "5m", "3h", "2d"; a moment in the future counts as now. Units round down.
std::string compact_age(std::uint64_t moment, std::uint64_t now);
// The age as a number, equal for two moments exactly when compact_age writes them the same.
std::int64_t compact_age_key(std::uint64_t moment, std::uint64_t now);
// "just now" or "5m ago".
std::string time_ago(std::uint64_t moment, std::uint64_t now);
// The time left until the moment, rounded up: "now", "1m", "2h", "2d".
std::string time_until(std::uint64_t moment, std::uint64_t now);

}  // namespace qc::clock
