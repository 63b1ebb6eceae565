#pragma once
// What one machine knows about its device support: the device module's `State` and the records in
// it. Each record writes itself as a JSON value or appends its compact text, and reads itself from
// a parsed value: unknown keys skipped, a record also given as the array of its members. A key given
// twice is refused where the text is parsed (json::read).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "json/value_fwd.h"

namespace qc::device {

enum class Platform : std::uint8_t { Ios, Android };
enum class HostStatus : std::uint8_t { Disabled, Idle, Installing, Starting, Ready, Failed };

std::string_view wire_name(Platform platform);  // "ios", "android"
std::string_view wire_name(HostStatus status);  // "disabled", "idle", …

struct PlatformAvailability {
  Platform platform = Platform::Ios;
  bool available = true;
  std::optional<std::string> reason;  // why not; written only when present

  bool operator==(const PlatformAvailability&) const = default;
  json::Value serialize() const;
  void serialize(std::string& out) const;
  static Result<PlatformAvailability> deserialize(const json::Value& value);
};

struct ToolVersion {
  std::string required_version;
  std::vector<std::string> installed_versions;
  std::optional<std::string> running_version;  // written as null when none runs

  bool operator==(const ToolVersion&) const = default;
  json::Value serialize() const;
  void serialize(std::string& out) const;
  static Result<ToolVersion> deserialize(const json::Value& value);
};

inline constexpr std::string_view kLocalHostId = "local";
inline constexpr std::string_view kLocalHostLabel = "This machine";

struct HostSummary {
  std::string id{kLocalHostId};
  std::string kind{kLocalHostId};
  std::string label{kLocalHostLabel};
  std::vector<PlatformAvailability> platforms;  // "ios" first, "android" second
  ToolVersion hub;
  ToolVersion agent;
  bool hub_installed = false;
  bool agent_device_installed = false;

  bool operator==(const HostSummary&) const = default;
  json::Value serialize() const;
  void serialize(std::string& out) const;
  static Result<HostSummary> deserialize(const json::Value& value);
};

struct DeviceSummary {
  std::string host_id{kLocalHostId};
  std::string id;
  Platform platform = Platform::Ios;
  std::string name;
  std::string version;
  bool booted = false;
  bool physical = false;

  bool operator==(const DeviceSummary&) const = default;
  json::Value serialize() const;
  void serialize(std::string& out) const;
  static Result<DeviceSummary> deserialize(const json::Value& value);
};

struct DeviceSession {
  std::string thread_id;
  std::string host_id{kLocalHostId};
  std::string device_id;
  Platform platform = Platform::Ios;
  std::string opened_at;  // RFC 3339 local time (rfc3339_local); opaque to readers

  bool operator==(const DeviceSession&) const = default;
  json::Value serialize() const;
  void serialize(std::string& out) const;
  static Result<DeviceSession> deserialize(const json::Value& value);
};

// A device being started: the device as listed when the start began, and the asking thread.
// Written as the two-member array [device, thread id].
struct BootingEntry {
  DeviceSummary device;
  std::string thread_id;

  bool operator==(const BootingEntry&) const = default;
  json::Value serialize() const;
  static Result<BootingEntry> deserialize(const json::Value& value);
};

struct State {
  bool enabled = false;
  bool agent_access = false;
  bool onboarding_completed = false;
  HostStatus host_status = HostStatus::Disabled;
  std::optional<std::string> host_detail;  // written as null when none
  std::vector<HostSummary> hosts;
  std::vector<DeviceSummary> devices;
  std::vector<DeviceSession> sessions;
  std::vector<BootingEntry> booting;
  std::uint64_t revision = 0;

  bool operator==(const State&) const = default;
  json::Value serialize() const;
  void serialize(std::string& out) const;
  static Result<State> deserialize(const json::Value& value);

  // A linked machine's state before it has arrived: enabled, setup completed, "starting".
  static State awaiting_link();
};

// Readers for nesting: `out` is filled, or left alone and the message returned.
json::Error read_value(const json::Value& value, Platform& out);
json::Error read_value(const json::Value& value, HostStatus& out);
json::Error read_value(const json::Value& value, PlatformAvailability& out);
json::Error read_value(const json::Value& value, ToolVersion& out);
json::Error read_value(const json::Value& value, HostSummary& out);
json::Error read_value(const json::Value& value, DeviceSummary& out);
json::Error read_value(const json::Value& value, DeviceSession& out);
json::Error read_value(const json::Value& value, BootingEntry& out);
json::Error read_value(const json::Value& value, State& out);

// "openedAt": local date and time with the local offset, "+00:00" for UTC, never "Z"; a fraction
// of 3, 6 or 9 digits only when the time has one. `nanoseconds` since the Unix epoch, the offset
// east of UTC in seconds.
std::string rfc3339_local(std::int64_t unix_seconds, std::uint32_t nanoseconds, int utc_offset_seconds);
// The same for now, in this machine's time zone.
std::string rfc3339_now();

}  // namespace qc::device
