#pragma once
// Runs a program to its end: optional bytes on standard input, standard output captured,
// standard error discarded or captured.

#include <chrono>
#include <optional>
#include <string>

#include "process/child_process.h"

namespace qc::process {

struct CaptureResult {
  ExitStatus status;
  std::string output;  // standard output as read (not decoded)
  std::string errors;  // standard error when asked for: its lines, U+FFFD for bytes that are not UTF-8
};

// Blocks until the program ended. With `input` none, standard input is the null device.
// The child runs in its own group; what is left of the group when it exits is killed, and so
// is the whole group at `time_limit` (the result then fails with "stopped after N seconds").
// With `keep_errors`, standard error is captured into `errors` as well.
Result<CaptureResult> run_capture(const Command& command, std::optional<std::string> input,
                                  const std::string& thread_prefix = "run",
                                  std::optional<std::chrono::milliseconds> time_limit = std::nullopt,
                                  bool keep_errors = false);

// The lower step of both: the program run to its end or its time limit under `options` (its
// standard error is captured when `options.stderr_mode` is a pipe); `timed_out` says the group
// was killed at the limit. Fails only when the program could not start.
struct CapturedRun {
  ExitStatus status;
  std::string output;
  std::string errors;
  bool timed_out = false;
};
Result<CapturedRun> run_to_end(const Command& command, std::optional<std::string> input, const SpawnOptions& options,
                               std::optional<std::chrono::milliseconds> time_limit);

// What a user reads when a program was stopped at its time limit, the same for every runner:
// "git was stopped after 30 seconds without finishing."
std::string stopped_after_text(const std::string& program, std::chrono::milliseconds limit);

}  // namespace qc::process
