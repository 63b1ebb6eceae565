#include "device/host/sdk/run_tool.h"

#include <unistd.h>

#include <system_error>

#include "process/program_path.h"
#include "process/run_capture.h"

namespace qc::device {
namespace {

namespace fs = std::filesystem;

bool directory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

void apply_tool_environment(process::Command& command, const std::optional<AndroidSdk>& sdk) {
  process::Environment& env = command.env;
  std::vector<std::string> extra;
  if (sdk) {
    env.set("ANDROID_HOME", sdk->root.string());
    extra.push_back((sdk->root / "platform-tools").string());
    extra.push_back((sdk->root / "emulator").string());
  }
  const std::string own_path = env.get("PATH").value_or("");
  if (auto node = process::find_program("node", own_path)) extra.push_back(fs::path(*node).parent_path().string());
  std::string joined;
  bool joinable = true;
  for (const auto& folder : extra) {
    if (folder.find(':') != std::string::npos) joinable = false;
    joined += folder;
    joined += ':';
  }
  joined += own_path;
  if (!own_path.empty() || !extra.empty()) {
    if (own_path.empty()) joined.pop_back();  // no trailing separator, which would name the current folder
    env.set("PATH", joinable ? joined : own_path);
  }
  env.set("FORCE_COLOR", "0");
  env.set("NO_COLOR", "1");
  if (!env.contains("XDG_RUNTIME_DIR")) {
    const std::string runtime = "/run/user/" + std::to_string(getuid());
    if (directory(runtime)) env.set("XDG_RUNTIME_DIR", runtime);
  }
}

ToolRun run_tool(std::string_view program, const std::vector<std::string>& args, std::chrono::milliseconds limit,
                 std::optional<std::string> input, const process::Environment& env) {
  const auto sdk = find_android_sdk(env);
  process::Command command;
  command.program = std::string(program);
  if (sdk && program == "adb" && sdk->adb) command.program = (sdk->root / "platform-tools/adb").string();
  if (sdk && program == "emulator") command.program = (sdk->root / "emulator/emulator").string();
  command.args = args;
  command.env = env;
  apply_tool_environment(command, sdk);

  process::SpawnOptions options;
  options.stderr_mode = process::Stdio::Pipe;
  options.thread_prefix = "device-tool";
  auto run = process::run_to_end(command, std::move(input), options, limit);
  if (!run) return ToolRun{{}, run.error().chain.back(), kToolNotStarted};
  ToolRun out{std::move(run->output), std::move(run->errors), 0};
  if (run->timed_out)
    out.code = kToolTimedOut;
  else if (run->status.code)
    out.code = *run->status.code;
  else
    out.code = 1;
  return out;
}

ToolRun run_tool(std::string_view program, const std::vector<std::string>& args, std::chrono::milliseconds limit,
                 std::optional<std::string> input) {
  return run_tool(program, args, limit, std::move(input), process::Environment::current());
}

}  // namespace qc::device
