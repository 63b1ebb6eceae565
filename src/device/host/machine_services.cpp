#include "device/host/machine_services.h"

#include "device/host/sdk/android_sdk.h"
#include "device/host/sdk/run_tool.h"
#include "store/dirs.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::device {

using namespace std::chrono_literals;

Result<std::string> tool_output_text(int code, const std::string& out, const std::string& err,
                                     const std::string& operation) {
  if (code == 0) return out;
  std::string text = "Device " + operation + " failed: The device command failed (exit code " + std::to_string(code) + ").";
  std::string_view said = text::trim(err);
  if (said.empty()) said = text::trim(out);
  if (!said.empty()) text += "\n" + std::string(text::cut_chars(said, 400));
  return Failure(text);
}

HostServices machine_host_services(std::function<DeviceFlags()> settings) {
  HostServices services;
  services.data_dir = data_dir();
  services.settings = std::move(settings);
  services.clock = system_host_clock();
  services.env = process::Environment::current();
  const process::Environment env = services.env;
  services.platforms = [env] {
    const auto sdk = find_android_sdk(env);
    std::vector<PlatformAvailability> out;
    for (Platform p : {Platform::Ios, Platform::Android}) {
      auto reason = platform_unavailable_reason(p, sdk);
      out.push_back({p, !reason.has_value(), std::move(reason)});
    }
    return out;
  };
  services.tool_environment = [env](process::Environment& target) {
    process::Command command;
    command.env = target;
    apply_tool_environment(command, find_android_sdk(env));
    target = std::move(command.env);
  };
  services.list_avds = [env]() -> Result<std::string> {
    const ToolRun run = run_tool("emulator", {"-list-avds"}, 20s, std::nullopt, env);
    return tool_output_text(run.code, run.out, run.err, "list");
  };
  return services;
}

}  // namespace qc::device
