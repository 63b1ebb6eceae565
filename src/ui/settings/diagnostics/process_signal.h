#pragma once
// Signals a process of the diagnostics table. A row's pid can be two seconds old, so the signal
// goes through a pidfd, and only when /proc still shows the process the row was read from (its
// start time) below the program.
#include <cstdint>
#include <filesystem>

namespace qc::diagnostics {

enum class SignalOutcome {
  Sent,
  Refused,  // pid 1 or lower, or the program itself
  Gone,     // no such process now, or another one under that pid, or no longer the program's
  Failed,   // the kernel refused (no pidfds, no permission)
};

SignalOutcome signal_process(std::uint32_t pid, std::uint64_t start_time, int signal, std::uint32_t self,
                             const std::filesystem::path& proc_root = "/proc");

}  // namespace qc::diagnostics
