#pragma once
// The two outside npm tools that device support runs, installed privately into the data folder:
// one pinned version each, checked by an entry script and a completion marker, listed, updated
// and pruned.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "process/environment.h"

namespace qc::device {

enum class DeviceTool { DeviceHub, AgentTools };

struct ToolFacts {
  std::string_view package;
  std::string_view version;  // the one version installed and run
  std::string_view display_name;
  std::vector<std::string_view> entry;  // inside the package folder
};
const ToolFacts& tool_facts(DeviceTool tool);

// Where the tools live and how npm is found: the data folder and the environment children get.
struct ToolPlace {
  std::optional<std::filesystem::path> data_dir;
  process::Environment env;
};

std::optional<std::filesystem::path> tool_dir(const ToolPlace& place, DeviceTool tool);
std::optional<std::filesystem::path> tool_entry(const ToolPlace& place, DeviceTool tool);
std::filesystem::path tool_entry_in(const std::filesystem::path& install_dir, DeviceTool tool);
std::optional<std::filesystem::path> hub_package_dir(const ToolPlace& place);

bool is_tool_installed(const std::filesystem::path& version_dir, DeviceTool tool, std::string_view expected);
bool required_version_installed(const ToolPlace& place, DeviceTool tool);

// The installed versions, ascending, with the required one and the running one given.
struct InstalledVersions {
  std::string required;
  std::vector<std::string> installed;
  std::optional<std::string> running;
};
InstalledVersions tool_version(const ToolPlace& place, DeviceTool tool, std::optional<std::string> running);

// Dotted and dashed numbers compared piece by piece; a piece that is no number counts as 0.
int compare_versions(std::string_view a, std::string_view b);

// "Installing device hub 0.15.3…" or "Updating device hub from 0.14.2 to 0.15.3…".
std::string tool_update_notice(const ToolPlace& place, DeviceTool tool);

// The entry script of the installed required version; one install at a time in the process.
Result<std::filesystem::path> install_tool(const ToolPlace& place, DeviceTool tool);

// Removes every version folder but the required one; names starting with "." (staging) stay.
void prune_tool_versions(const ToolPlace& place, DeviceTool tool);

// The PATH value of `env` with `dir` in front; the old value when `dir` holds ":".
std::string path_with_front(const process::Environment& env, const std::string& dir);

}  // namespace qc::device
