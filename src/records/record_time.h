#pragma once
// Times in the thread records: milliseconds since the Unix epoch as unsigned 64-bit numbers,
// so that every value a file can hold survives a read and a write unchanged.

#include <chrono>
#include <cstdint>

namespace qc {

// The system clock in whole milliseconds since the epoch (truncated); 0 before the epoch.
std::uint64_t now_millis();

// A wall-clock time as stored: whole milliseconds, rounded down; 0 before the epoch.
std::uint64_t millis_since_epoch(std::chrono::system_clock::time_point time);

// The wall-clock time of a stored value (the epoch plus that many milliseconds), saturating at
// the clock's range.
std::chrono::system_clock::time_point wall_time(std::uint64_t millis);

}  // namespace qc
