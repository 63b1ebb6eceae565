#pragma once
// The one-shot client that cancels the running turn of another jcode session (a swarm agent's).

#include <chrono>
#include <string_view>

#include "agents/core/message_sink.h"
#include "agents/jcode/line_source.h"
#include "process/child_process.h"
#include "store/settings_lists.h"

namespace qc::jcode {

// Writes "hello", "attach_session" and "cancel" for the session (a failed write doesn't stop the
// next one), then reads until the reply to "cancel", the end of input or a read error. Lines that
// don't parse, other replies and events are passed over. True when the reply to "cancel" came and
// was no error: only then was the turn stopped.
bool cancel_exchange(MessageSink& to_program, LineSource& from_program, std::string_view session_id);

inline constexpr std::chrono::milliseconds kCancelWatchdog{15000};
// After the watchdog's SIGTERM the program gets this long to end before it is killed anyway.
inline constexpr std::chrono::milliseconds kCancelGrace{5000};

// Starts the jcode program of `command` (program file, environment and the instance's launch
// arguments; "--no-update", "api", "--stdio" are appended, no working folder is set) and runs
// cancel_exchange with it. A program that neither answers nor ends gets SIGTERM after `watchdog`.
// The process is always killed and reaped before this returns. Blocking; true when jcode
// confirmed the cancel.
bool jcode_cancel_session(process::Command command, std::string_view session_id,
                          std::chrono::milliseconds watchdog = kCancelWatchdog,
                          std::chrono::milliseconds grace = kCancelGrace);

// The cancel client for a provider instance: the instance's program and cleaned environment, then
// its launch arguments. False when the program can't be found.
bool jcode_cancel_session(const ProviderInstance& instance, std::string_view session_id,
                          const process::Environment& env = process::Environment::current());

}  // namespace qc::jcode
