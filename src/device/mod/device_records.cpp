#include "device/mod/device_records.h"

#include <ctime>

#include "device/mod/read_whole.h"
#include "json/json.h"

namespace qc::device {
namespace {

using detail::read_whole;

constexpr std::string_view kPlatformNames[] = {"ios", "android"};
constexpr std::string_view kHostStatusNames[] = {"disabled", "idle", "installing", "starting", "ready", "failed"};

json::Value optional_text(const std::optional<std::string>& text) {
  return text ? json::Value(*text) : json::Value(nullptr);
}

template <class T>
json::Value list_value(const std::vector<T>& items) {
  json::Value out = json::Value::array();
  for (const auto& item : items) out.push_back(item.serialize());
  return out;
}

}  // namespace

std::string_view wire_name(Platform platform) { return kPlatformNames[static_cast<std::size_t>(platform)]; }
std::string_view wire_name(HostStatus status) { return kHostStatusNames[static_cast<std::size_t>(status)]; }

json::Error read_value(const json::Value& value, Platform& out) { return json::read_enum(value, out, kPlatformNames); }
json::Error read_value(const json::Value& value, HostStatus& out) {
  return json::read_enum(value, out, kHostStatusNames);
}

// PlatformAvailability

json::Value PlatformAvailability::serialize() const {
  json::Value v = json::Value::object();
  v["platform"] = wire_name(platform);
  v["available"] = available;
  if (reason) v["reason"] = *reason;
  return v;
}
void PlatformAvailability::serialize(std::string& out) const { json::append_compact(out, serialize()); }
Result<PlatformAvailability> PlatformAvailability::deserialize(const json::Value& value) {
  return read_whole<PlatformAvailability>(value);
}
json::Error read_value(const json::Value& value, PlatformAvailability& out) {
  PlatformAvailability r;
  json::ObjectReader reader(value, "struct PlatformAvailability", {"platform", "available", "reason"});
  reader.required("platform", r.platform).required("available", r.available).optional("reason", r.reason);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// ToolVersion

json::Value ToolVersion::serialize() const {
  json::Value v = json::Value::object();
  v["requiredVersion"] = required_version;
  json::Value installed = json::Value::array();
  for (const auto& version : installed_versions) installed.push_back(version);
  v["installedVersions"] = std::move(installed);
  v["runningVersion"] = optional_text(running_version);
  return v;
}
void ToolVersion::serialize(std::string& out) const { json::append_compact(out, serialize()); }
Result<ToolVersion> ToolVersion::deserialize(const json::Value& value) { return read_whole<ToolVersion>(value); }
json::Error read_value(const json::Value& value, ToolVersion& out) {
  ToolVersion r;
  json::ObjectReader reader(value, "struct ToolVersion", {"requiredVersion", "installedVersions", "runningVersion"});
  reader.required("requiredVersion", r.required_version)
      .required("installedVersions", r.installed_versions)
      .optional("runningVersion", r.running_version);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// HostSummary

json::Value HostSummary::serialize() const {
  json::Value v = json::Value::object();
  v["id"] = id;
  v["kind"] = kind;
  v["label"] = label;
  v["platforms"] = list_value(platforms);
  v["hub"] = hub.serialize();
  v["agent"] = agent.serialize();
  v["hubInstalled"] = hub_installed;
  v["agentDeviceInstalled"] = agent_device_installed;
  return v;
}
void HostSummary::serialize(std::string& out) const { json::append_compact(out, serialize()); }
Result<HostSummary> HostSummary::deserialize(const json::Value& value) { return read_whole<HostSummary>(value); }
json::Error read_value(const json::Value& value, HostSummary& out) {
  HostSummary r;
  json::ObjectReader reader(value, "struct HostSummary",
                            {"id", "kind", "label", "platforms", "hub", "agent", "hubInstalled",
                             "agentDeviceInstalled"});
  reader.required("id", r.id)
      .required("kind", r.kind)
      .required("label", r.label)
      .required("platforms", r.platforms)
      .required("hub", r.hub)
      .required("agent", r.agent)
      .required("hubInstalled", r.hub_installed)
      .required("agentDeviceInstalled", r.agent_device_installed);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// DeviceSummary

json::Value DeviceSummary::serialize() const {
  json::Value v = json::Value::object();
  v["hostId"] = host_id;
  v["id"] = id;
  v["platform"] = wire_name(platform);
  v["name"] = name;
  v["version"] = version;
  v["booted"] = booted;
  v["physical"] = physical;
  return v;
}
void DeviceSummary::serialize(std::string& out) const { json::append_compact(out, serialize()); }
Result<DeviceSummary> DeviceSummary::deserialize(const json::Value& value) {
  return read_whole<DeviceSummary>(value);
}
json::Error read_value(const json::Value& value, DeviceSummary& out) {
  DeviceSummary r;
  json::ObjectReader reader(value, "struct DeviceSummary",
                            {"hostId", "id", "platform", "name", "version", "booted", "physical"});
  reader.required("hostId", r.host_id)
      .required("id", r.id)
      .required("platform", r.platform)
      .required("name", r.name)
      .required("version", r.version)
      .required("booted", r.booted)
      .required("physical", r.physical);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// DeviceSession

json::Value DeviceSession::serialize() const {
  json::Value v = json::Value::object();
  v["threadId"] = thread_id;
  v["hostId"] = host_id;
  v["deviceId"] = device_id;
  v["platform"] = wire_name(platform);
  v["openedAt"] = opened_at;
  return v;
}
void DeviceSession::serialize(std::string& out) const { json::append_compact(out, serialize()); }
Result<DeviceSession> DeviceSession::deserialize(const json::Value& value) {
  return read_whole<DeviceSession>(value);
}
json::Error read_value(const json::Value& value, DeviceSession& out) {
  DeviceSession r;
  json::ObjectReader reader(value, "struct DeviceSession", {"threadId", "hostId", "deviceId", "platform", "openedAt"});
  reader.required("threadId", r.thread_id)
      .required("hostId", r.host_id)
      .required("deviceId", r.device_id)
      .required("platform", r.platform)
      .required("openedAt", r.opened_at);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

// BootingEntry

json::Value BootingEntry::serialize() const {
  json::Value v = json::Value::array();
  v.push_back(device.serialize());
  v.push_back(thread_id);
  return v;
}
Result<BootingEntry> BootingEntry::deserialize(const json::Value& value) { return read_whole<BootingEntry>(value); }
json::Error read_value(const json::Value& value, BootingEntry& out) {
  constexpr std::string_view expected = "a tuple of size 2";
  if (!value.is_array()) return json::invalid_type(value, expected);
  if (value.size() != 2) return json::invalid_length(value.size(), expected);
  BootingEntry r;
  if (auto e = read_value(value[0], r.device)) return e;
  if (auto e = json::read_value(value[1], r.thread_id)) return e;
  out = std::move(r);
  return std::nullopt;
}

// State

json::Value State::serialize() const {
  json::Value v = json::Value::object();
  v["enabled"] = enabled;
  v["agent_access"] = agent_access;
  v["onboarding_completed"] = onboarding_completed;
  v["host_status"] = wire_name(host_status);
  v["host_detail"] = optional_text(host_detail);
  v["hosts"] = list_value(hosts);
  v["devices"] = list_value(devices);
  v["sessions"] = list_value(sessions);
  v["booting"] = list_value(booting);
  v["revision"] = revision;
  return v;
}
void State::serialize(std::string& out) const { json::append_compact(out, serialize()); }
Result<State> State::deserialize(const json::Value& value) { return read_whole<State>(value); }
json::Error read_value(const json::Value& value, State& out) {
  State r;
  json::ObjectReader reader(value, "struct State",
                            {"enabled", "agent_access", "onboarding_completed", "host_status", "host_detail", "hosts",
                             "devices", "sessions", "booting", "revision"});
  reader.defaulted("enabled", r.enabled)
      .defaulted("agent_access", r.agent_access)
      .defaulted("onboarding_completed", r.onboarding_completed)
      .defaulted("host_status", r.host_status)
      .defaulted("host_detail", r.host_detail)
      .defaulted("hosts", r.hosts)
      .defaulted("devices", r.devices)
      .defaulted("sessions", r.sessions)
      .defaulted("booting", r.booting)
      .defaulted("revision", r.revision);
  if (auto e = reader.finish()) return e;
  out = std::move(r);
  return std::nullopt;
}

State State::awaiting_link() {
  State s;
  s.enabled = true;
  s.onboarding_completed = true;
  s.host_status = HostStatus::Starting;
  return s;
}

// Times

std::string rfc3339_local(std::int64_t unix_seconds, std::uint32_t nanoseconds, int utc_offset_seconds) {
  const std::time_t shifted = static_cast<std::time_t>(unix_seconds + utc_offset_seconds);
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  char head[80];
  std::snprintf(head, sizeof head, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = head;
  if (nanoseconds != 0) {
    char fraction[24];
    if (nanoseconds % 1'000'000 == 0)
      std::snprintf(fraction, sizeof fraction, ".%03u", nanoseconds / 1'000'000);
    else if (nanoseconds % 1'000 == 0)
      std::snprintf(fraction, sizeof fraction, ".%06u", nanoseconds / 1'000);
    else
      std::snprintf(fraction, sizeof fraction, ".%09u", nanoseconds);
    out += fraction;
  }
  const int offset_minutes = (utc_offset_seconds < 0 ? -utc_offset_seconds : utc_offset_seconds) / 60;
  char zone[24];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", utc_offset_seconds < 0 ? '-' : '+', offset_minutes / 60,
                offset_minutes % 60);
  out += zone;
  return out;
}

std::string rfc3339_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return rfc3339_local(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec), static_cast<int>(local.tm_gmtoff));
}

}  // namespace qc::device
