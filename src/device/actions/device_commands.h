#pragma once
// The command runners of the device actions and detail: one adb or xcrun command line, run with
// a 20 second limit and checked into its standard output or the error the user reads.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "device/host/sdk/run_tool.h"

namespace qc::device {

// How a command is run: `run_tool`, or a test's recorder.
using ToolRunner = std::function<ToolRun(std::string_view program, const std::vector<std::string>& args,
                                         std::chrono::milliseconds limit, std::optional<std::string> input)>;

// The programs of the installed device hub package that simulator actions use (from its
// `HubEndpoint`); a helper path is none when that file was not found.
struct HubHelpers {
  std::filesystem::path node;
  std::optional<std::filesystem::path> accessibility_program;  // vendor/serve-sim/dist/simax/serve-sim-ax-settings
  std::optional<std::filesystem::path> serve_sim_script;       // vendor/serve-sim/dist/serve-sim.js
};

// What runs device commands: the runner (none: `run_tool`) and the hub's helpers.
struct DeviceCommands {
  HubHelpers helpers;
  ToolRunner runner;

  ToolRun run(std::string_view program, const std::vector<std::string>& args,
              std::optional<std::string> input = std::nullopt) const;
};

inline constexpr std::chrono::seconds kDeviceCommandLimit{20};

// Exit code 0: the standard output; else "Device {label} failed: The device command failed (exit
// code {code})." and, on a line of its own, the first 400 characters of what it printed.
Result<std::string> check_device_command(const ToolRun& run, std::string_view label);

// A path as an argument's text; bytes that are not UTF-8 become U+FFFD.
std::string path_text(const std::filesystem::path& path);

// A value for the device's shell as one word: in single quotes, each inner quote as '\''.
std::string shell_quote(std::string_view value);

Result<std::string> run_adb(const DeviceCommands& commands, std::string_view serial, std::vector<std::string> args,
                            std::string_view label);
Result<std::string> run_adb_shell(const DeviceCommands& commands, std::string_view serial,
                                  std::vector<std::string> args, std::string_view label);
// xcrun simctl <first> <udid> <rest…>: the UDID always right after the subcommand.
Result<std::string> run_simctl(const DeviceCommands& commands, std::string_view udid, std::vector<std::string> args,
                               std::string_view label, std::optional<std::string> input = std::nullopt);
Result<std::string> run_accessibility_helper(const DeviceCommands& commands, std::string_view udid,
                                             std::vector<std::string> args);

inline constexpr std::string_view kAccessibilityHelperMissing =
    "Device accessibility requires a helper missing from this install. Set up device support again.";
inline constexpr std::string_view kServeSimMissing =
    "Device permission requires a helper missing from this install. Set up device support again.";

}  // namespace qc::device
