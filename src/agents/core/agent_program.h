#pragma once
// Finding an agent program on disk and preparing its environment from a provider instance, by
// the rules of its kind's backend.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "process/child_process.h"
#include "store/settings_lists.h"

namespace qc::agents {

class AgentBackend;

// The Claude Rido variables an agent must not inherit from the workbench, in order.
extern const std::array<std::string_view, 10> kInheritedAgentVariables;

// The program file of an instance: the backend's override variable (built-in instance only, as
// it stands), else the typed `binary` (trimmed, "~" expanded), else the first executable regular
// file among the PATH folders, the backend's home fallbacks, /usr/local/bin and /usr/bin, then
// the backend's late fallbacks. Candidates that are not absolute (an empty PATH entry, HOME unset
// or relative) are skipped. `env` is the workbench's environment.
std::optional<std::string> resolve_agent_program(const AgentBackend& backend, const ProviderInstance& instance,
                                                 const process::Environment& env);

// The secrets file's entries ("<instance id>/<KEY>" to value); read only when needed.
using SecretsLoader = std::function<std::map<std::string, std::string>()>;
// The secrets file of the store.
SecretsLoader default_secrets_loader();

struct AgentCommand {
  process::Command command;  // program and environment set; no arguments, no working folder
  std::string program;       // the resolved path, for error texts
};

// The command of an instance's program with the cleaned environment, the instance's home folder
// and its environment variables. Fails only with the not-found text. An empty `secrets` reads
// the store's secrets file.
Result<AgentCommand> agent_command(const AgentBackend& backend, const ProviderInstance& instance,
                                   const process::Environment& env, const SecretsLoader& secrets = {});

// The instance's trimmed name, else the kind's label ("Claude", "Pi", "jcode").
std::string display_name(const ProviderInstance& instance);

// The auto-compact window of an instance's `auto_compact` text: spaces, commas and underscores
// dropped, an optional "+" and digits, from 100000 to 1000000; none otherwise.
std::optional<std::uint64_t> parse_auto_compact_window(std::string_view text);

// The data folder's "device/bin", where the device tools live; none without a data folder.
std::optional<std::string> default_device_bin_dir();

// A folder put in front of a search path, whose own entries stay as they are; an empty or unset
// search path adds none.
std::string path_with_first(const std::string& folder, const std::optional<std::string>& search_path);

// Puts the device tools' folder first on the environment's PATH; unchanged when the folder
// holds ":".
void prepend_device_bin_to_path(process::Environment& env, const std::string& device_bin_dir);

}  // namespace qc::agents
