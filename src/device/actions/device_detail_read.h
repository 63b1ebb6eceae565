#pragma once
// A running device's detail read afresh: its settings and, on Android, its foreground app. Never
// fails: what cannot be read stays absent.

#include <optional>
#include <string>
#include <string_view>

#include "device/actions/device_commands.h"
#include "device/mod/device_detail.h"
#include "device/mod/device_records.h"

namespace qc::device {

// iOS: four commands in turn. Android: five reads at once, each on a thread of its own.
Detail read_device_detail(const DeviceCommands& commands, Platform platform, std::string_view device_id);

// One Android read: `run_adb_shell` labelled by its first argument, its trimmed output or none.
std::optional<std::string> adb_shell_text(const DeviceCommands& commands, std::string serial,
                                          std::vector<std::string> args);

// The readings of the commands' trimmed outputs (none: the command failed).
namespace reading {
std::optional<bool> ios_dark(const std::optional<std::string>& appearance);
std::optional<TextSize> ios_text_size(const std::optional<std::string>& content_size);
std::optional<bool> ios_increase_contrast(const std::optional<std::string>& output);
// The accessibility helper's status fills six fields, or none of them when it is unreadable.
void ios_accessibility_status(const std::optional<std::string>& status, Settings& settings);
std::optional<bool> android_dark(const std::optional<std::string>& night_mode);
std::optional<TextSize> android_text_size(const std::optional<std::string>& font_scale);
std::optional<bool> android_reduce_motion(const std::optional<std::string>& animator_scale);
std::optional<bool> android_network(const std::optional<std::string>& wifi_on);
std::optional<ForegroundApp> android_foreground(const std::optional<std::string>& windows);
}  // namespace reading

}  // namespace qc::device
