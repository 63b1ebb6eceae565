#pragma once
// The names and texts handed to an agent for the agent device tools: session names, the host
// configuration's file name, target arguments and the short instructions of device_open.

#include <string>
#include <string_view>
#include <vector>

#include "device/mod/device_records.h"

namespace qc::device {

// 24 lowercase hex digits: the 64-bit FNV-1a of the bytes, then a 32-bit variant of it started from
// the high half of the 64-bit offset basis and multiplied by 0x1b3.
std::string fnv_pair_hex(std::string_view bytes);

// "<fnv_pair_hex of the id>.json".
std::string host_config_name(std::string_view host_id);

// "quorline-" and fnv_pair_hex of the compact JSON array of the three ids: the same on every call.
std::string agent_session_name(std::string_view thread_id, std::string_view host_id, std::string_view device_id);

// "--platform", "ios", "--udid", id; or "--platform", "android", "--serial", id.
std::vector<std::string> agent_target_args(const DeviceSummary& device);

// The text as one POSIX shell word: as it is when it is plain, else single-quoted.
std::string shell_word(std::string_view text);

// The thirteen lines of instructions that device_open returns.
std::string agent_quick_start(const DeviceSummary& device, const std::vector<std::string>& target_args,
                              std::string_view command);

}  // namespace qc::device
