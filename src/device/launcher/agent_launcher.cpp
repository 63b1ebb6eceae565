#include "device/launcher/agent_launcher.h"

#include "device/host/agent_daemon.h"
#include "device/host/tool_install.h"
#include "device/launcher/agent_files.h"
#include "device/launcher/agent_names.h"
#include "process/program_path.h"

namespace qc::device {

namespace fs = std::filesystem;

std::optional<fs::path> agent_bin_dir(const HostServices& services) {
  if (!services.data_dir) return std::nullopt;
  return *services.data_dir / "device" / "bin";
}

std::optional<fs::path> agent_hosts_dir(const HostServices& services) {
  if (!services.data_dir) return std::nullopt;
  return *services.data_dir / "device" / "hosts";
}

Result<std::vector<std::string>> agent_device_args(DeviceHost& host, const std::string& thread_id,
                                                   const std::string& device_id) {
  auto tools = ensure_agent_tools(host);
  if (!tools) return tools.error();
  if (!*tools)
    return Failure(
        "Agent device access requires enabled device support, agent access, and an available simulator platform on "
        "this machine.");
  const auto hosts = agent_hosts_dir(host.services());
  if (!hosts) return Failure("no data folder");
  auto config = write_host_config(*hosts, kLocalHostId, (*tools)->daemon.base_url, (*tools)->daemon.token);
  if (!config) return config.error();
  return std::vector<std::string>{"--config", config->string(), "--session",
                                  agent_session_name(thread_id, kLocalHostId, device_id)};
}

Result<fs::path> prepare_agent_launcher(DeviceHost& host) {
  const HostServices& services = host.services();
  const auto path = services.env.get("PATH");
  const auto node = process::find_program("node", path ? std::optional<std::string_view>(*path) : std::nullopt);
  if (!node) return Failure("Device automation needs Node.js 22 or newer.");
  auto entry = install_tool(ToolPlace{services.data_dir, services.env}, DeviceTool::AgentTools);
  if (!entry) return entry.error();
  const auto bin = agent_bin_dir(services);
  if (!bin) return Failure("no data folder");
  return write_agent_launcher(*bin, *entry, *node);
}

}  // namespace qc::device
