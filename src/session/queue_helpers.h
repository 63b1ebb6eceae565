#pragma once
// Small session helpers: sending the oldest queued message now, the shown names of attachments,
// and whether device tools are offered to an agent started in a folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/queued_message.h"

namespace qc {

// What sending the first queued message comes to.
struct FirstQueued {
  enum class Kind {
    ForwardToHost,  // a mirror: the host gets "steer_queued" with "ix" 0; the local queue stays
    Nothing,        // the queue is empty
    Send,           // `message` was taken off the queue and goes to Session::send_message
  };
  Kind kind = Kind::Nothing;
  std::optional<QueuedMessage> message;
};
FirstQueued take_first_queued(bool mirrors_host, std::vector<QueuedMessage>& queue);

// The file name of the path (invalid UTF-8 replaced by U+FFFD); the whole path when it has none
// (a root, or a path ending in "..").
std::string attachment_display_name(const std::filesystem::path& path);
// The display names joined with ", " (a title for a message without text).
std::string attachment_names(const std::vector<std::filesystem::path>& paths);

// Files larger than this aren't sent to a linked host.
inline constexpr std::uintmax_t kMaxLinkAttachmentBytes = 20u * 1024u * 1024u;
inline constexpr bool over_link_attachment_limit(std::uintmax_t bytes) { return bytes > kMaxLinkAttachmentBytes; }
inline constexpr std::string_view kOverLinkLimitReason = "it is over the 20 MB limit for sending to another device";
// "Couldn't attach {name}: {reason}"
std::string attach_failure_notice(std::string_view name, std::string_view reason);

// The settings and device-host checks behind device_tools_offered.
struct DeviceToolChecks {
  // enable_device_support and enable_agent_device_access both on for the folder.
  std::function<bool(const std::filesystem::path&)> agent_device_access_for;
  // Locates the Android SDK and tells whether ios or android can run on this machine.
  std::function<bool()> any_platform_available;
};
// The platforms are looked at only when device access is on for the folder.
bool device_tools_offered(const std::filesystem::path& folder, const DeviceToolChecks& checks);

}  // namespace qc
