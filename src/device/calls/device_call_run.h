#pragma once
// One device call of a linked machine carried out here: the value of the device_reply's "ok", or
// the error text it carries. Blocks on the device host's operations: only on a job's thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "device/actions/device_commands.h"
#include "device/host/device_host.h"
#include "device/mod/device_detail.h"
#include "json/json.h"
#include "remote/protocol/device_call.h"

namespace qc::device {

struct DeviceCallServices {
  // Stores the flags a configure call gives (each only when given) before the host applies them.
  std::function<void(std::optional<bool> enabled, std::optional<bool> agent_access, std::optional<bool> onboarding)>
      store_settings;
  // A device's accessibility elements; none: read_accessibility_tree.
  std::function<Result<std::vector<AxElement>>(DeviceHost& host, const std::string& device_id)> accessibility;
  ToolRunner runner;  // none: run_tool
};

Result<json::Value> run_device_call(DeviceHost& host, const DeviceCallServices& services, const remote::DeviceCall& call);

}  // namespace qc::device
