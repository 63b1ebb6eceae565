#pragma once
// The environment every device program runs in, and one device program run to its end.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/host/sdk/android_sdk.h"
#include "process/child_process.h"

namespace qc::device {

// The SDK's platform-tools and emulator folders and node's folder ahead of PATH, ANDROID_HOME,
// no colours, and XDG_RUNTIME_DIR when it is missing and /run/user/<uid> exists.
void apply_tool_environment(process::Command& command, const std::optional<AndroidSdk>& sdk);

struct ToolRun {
  std::string out;
  std::string err;
  int code = 0;  // the program's own; 127 when it could not start, 124 at the time limit, 1 for a signal
};
inline constexpr int kToolNotStarted = 127;
inline constexpr int kToolTimedOut = 124;

// Never fails: every problem is a code. "adb" and "emulator" are the SDK's own when one is found;
// the environment is this process's own with `apply_tool_environment`.
ToolRun run_tool(std::string_view program, const std::vector<std::string>& args, std::chrono::milliseconds limit,
                 std::optional<std::string> input = std::nullopt);
// The same over a given environment (this process's stands in for it above).
ToolRun run_tool(std::string_view program, const std::vector<std::string>& args, std::chrono::milliseconds limit,
                 std::optional<std::string> input, const process::Environment& env);

}  // namespace qc::device
