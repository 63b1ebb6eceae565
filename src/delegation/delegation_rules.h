#pragma once
// The delegation tools' rules: the task status record, the wait's duration, the capabilities
// answer, the child's title and card label.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/provider.h"
#include "json/json.h"

namespace qc {

class Session;

// "running", "waiting_for_user", "completed", "failed", "cancelled", "interrupted".
std::string_view task_status_name(int status_code);

// The child's status as the delegation tools answer it. `status_code` is the child's now.
json::Value task_status_record(const Session& child, int status_code, bool wait_timed_out);

// The summary: the newest assistant text that is not blank, whole, cut past 40,000 bytes with a
// note; none without one.
std::optional<std::string> task_summary(const Session& child);

// How long a waiting delegate_task call waits: "timeoutMs" when it is a number above 0 (whole
// milliseconds), else 600 s, never longer than the calling agent's ceiling.
std::chrono::milliseconds delegation_wait_duration(const json::Value& arguments, Provider caller);

// A provider instance the orchestrator may pick, as the catalog knows it.
struct CapabilityModel {
  std::string id;
  std::string name;
  std::string detail;
};
struct CapabilityInstance {
  std::string id;
  Provider kind = Provider::Claude;
  std::string name;  // as stored; blank ones are named by their kind
  std::vector<CapabilityModel> models;
};

json::Value orchestrator_capabilities_json(const Session& caller, const std::vector<CapabilityInstance>& usable);

// The title of a delegated child: the given title trimmed, else the task's first non-blank line
// trimmed and cut to 200 characters.
std::string delegated_title(const std::optional<std::string>& given, std::string_view task);

// The member text that names another agent on the parent's card: none for the caller's own
// instance and model, else the instance's name (its kind when blank) and " · model".
std::optional<std::string> delegated_agent_label(bool same_instance_and_model, std::string_view instance_name,
                                                 Provider kind, const std::optional<std::string>& model);

// A member read as trimmed text: counted only when it is a string that is not blank.
std::optional<std::string> trimmed_string_arg(const json::Value& arguments, std::string_view key);

}  // namespace qc
