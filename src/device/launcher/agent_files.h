#pragma once
// The agent-device files in the data folder: the Node launcher and its shell wrapper in
// device/bin, one host configuration per host in device/hosts. Each file changes only when its
// content would, and always by a rename of a file of the call's own, so an agent never runs or
// reads half of one, however many calls write at once.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "core/result.h"

namespace qc::device {

inline constexpr std::string_view kLauncherFileName = "agent-device-launcher.mjs";
inline constexpr std::string_view kWrapperFileName = "agent-device";
inline constexpr std::string_view kLauncherRefusal = "Call device_open first and include its --config and --session flags.";

// The ES module that checks the flags and runs the tools without the daemon's variables.
std::string launcher_script(const std::filesystem::path& node, const std::filesystem::path& entry);
// "#!/bin/sh" and the exec of the launcher by node with the arguments.
std::string wrapper_script(const std::filesystem::path& node, const std::filesystem::path& launcher);

// Leaves the file alone when it holds exactly `bytes`; otherwise writes them to a new file beside
// it, named after it with a per-call "tmp-<pid>-<n>" extension and made with `mode`, and renames
// that over it. `exact_mode` sets the mode whatever the umask.
Result<void> write_if_changed(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                              bool exact_mode = false);

// The temporary name of one write: the target's extension replaced by "tmp-<pid>-<n>".
std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned long long n);

// Writes both files into `bin_dir` (made when missing) and gives the wrapper's path, mode 0755.
Result<std::filesystem::path> write_agent_launcher(const std::filesystem::path& bin_dir,
                                                   const std::filesystem::path& entry,
                                                   const std::filesystem::path& node);

// {"daemonBaseUrl":…,"daemonAuthToken":…} in `hosts_dir`/<host_config_name>, mode 0600: it holds
// the daemon's token.
Result<std::filesystem::path> write_host_config(const std::filesystem::path& hosts_dir, std::string_view host_id,
                                                std::string_view base_url, std::string_view token);

}  // namespace qc::device
