#pragma once
// The device module: this machine's device host, the app-wide device watch it feeds, what the
// settings window asks of device support (carried out by the host), the agents' device tools
// (run on long jobs, answered through the router), the device folder and tools for a project that
// allows them, the release of a removed thread's devices and the stop of device support at quit.

#include <functional>
#include <optional>
#include <string>

#include "agents/core/launch_contribution.h"
#include "device/host/device_host.h"
#include "device/tools/device_tool_run.h"
#include "modules/module_host.h"

namespace qc {

// What a program or a test may give the module in the pool before it attaches.
struct DeviceModuleServices {
  // None: this machine's, from the settings.
  std::optional<device::HostServices> host;
  // Device support and agent access both on for a project; none: the settings'.
  std::function<bool(const std::string& project)> agent_access_for;
  device::DeviceToolPlace place;
};

class DeviceModule : public modules::Module {
 public:
  std::string_view name() const override { return "device"; }
  void attach(modules::ModuleHost& host) override;
};

// The launch of a thread whose project allows device tools (`allowed`): the device tools' folder
// first on its PATH (when there is one) and the device tools' group.
agents::LaunchContribution device_launch(std::function<bool(const std::string& project)> allowed,
                                         std::optional<std::string> bin_dir);

}  // namespace qc
