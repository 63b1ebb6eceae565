#include "device/host/host_files.h"

#include <fstream>
#include <sstream>

#include "device/host/tool_install.h"
#include "json/json.h"

namespace qc::device {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

// The members by name (an object) or by place (an array); none for any other value.
struct Fields {
  const json::Value* value;
  std::vector<std::string_view> names;
  const json::Value* get(std::size_t i) const {
    if (value->is_array()) return i < value->size() ? &(*value)[i] : nullptr;
    auto it = value->find(std::string(names[i]));
    return it == value->end() ? nullptr : &*it;
  }
};

template <class Int>
bool read_int(const json::Value* v, Int& out) {
  if (!v) return false;
  if (v->is_number_unsigned()) {
    const auto n = v->get<std::uint64_t>();
    if (n > std::uint64_t(std::numeric_limits<Int>::max())) return false;
    out = Int(n);
    return true;
  }
  if (v->is_number_integer()) {
    const auto n = v->get<std::int64_t>();
    if (n < std::int64_t(std::numeric_limits<Int>::min()) || n > std::int64_t(std::numeric_limits<Int>::max()))
      return false;
    out = Int(n);
    return true;
  }
  return false;
}

std::optional<json::Value> read_record(std::string_view text, std::size_t fields) {
  auto parsed = json::read(text);  // a key given twice fails
  if (!parsed) return std::nullopt;
  if (!parsed.value->is_object() && !(parsed.value->is_array() && parsed.value->size() <= fields)) return std::nullopt;
  return std::move(*parsed.value);
}

}  // namespace

std::optional<fs::path> device_state_dir(const std::optional<fs::path>& data_dir) {
  if (!data_dir) return std::nullopt;
  return *data_dir / "device" / "agent-device";
}

bool hub_is_running(const RunningHub& hub) {
  if (!hub.child) return false;
  std::lock_guard lock(hub.child->lock);
  return hub.child->process && !hub.child->process->exited();
}

void serve_sim_paths(HubEndpoint& endpoint, const std::optional<fs::path>& data_dir) {
  auto package = hub_package_dir(ToolPlace{data_dir, {}});
  if (!package) return;
  const fs::path dist = *package / "vendor" / "serve-sim" / "dist";
  std::error_code ec;
  if (fs::exists(dist / "simax" / "serve-sim-ax-settings", ec)) endpoint.ax_settings = dist / "simax" / "serve-sim-ax-settings";
  if (fs::exists(dist / "serve-sim.js", ec)) endpoint.serve_sim = dist / "serve-sim.js";
}

std::optional<HubEndpoint> running_hub(HubSlot& slot, const std::optional<fs::path>& data_dir) {
  std::lock_guard lock(slot.lock);
  if (!slot.hub || !slot.node || !hub_is_running(*slot.hub)) return std::nullopt;
  HubEndpoint endpoint{slot.hub->base_url, *slot.node, std::nullopt, std::nullopt};
  serve_sim_paths(endpoint, data_dir);
  return endpoint;
}

std::optional<HubStateFile> parse_hub_file(std::string_view text) {
  auto value = read_record(text, 3);
  if (!value) return std::nullopt;
  Fields f{&*value, {"pid", "port", "entryPath"}};
  HubStateFile out;
  const json::Value* entry = f.get(2);
  if (!read_int(f.get(0), out.pid) || !read_int(f.get(1), out.port) || !entry || !entry->is_string())
    return std::nullopt;
  out.entry_path = entry->get<std::string>();
  return out;
}

std::optional<DaemonFile> parse_daemon_file(std::string_view text) {
  auto value = read_record(text, 4);
  if (!value) return std::nullopt;
  Fields f{&*value, {"httpPort", "token", "pid", "version"}};
  DaemonFile out;
  const json::Value* token = f.get(1);
  if (!read_int(f.get(0), out.http_port) || !token || !token->is_string()) return std::nullopt;
  out.token = token->get<std::string>();
  if (const json::Value* pid = f.get(2); pid && !pid->is_null()) {
    std::int32_t n = 0;
    if (!read_int(pid, n)) return std::nullopt;
    out.pid = n;
  }
  if (const json::Value* version = f.get(3); version && !version->is_null()) {
    if (!version->is_string()) return std::nullopt;
    out.version = version->get<std::string>();
  }
  return out;
}

std::optional<HubStateFile> read_hub_file(const std::optional<fs::path>& state_dir) {
  if (!state_dir) return std::nullopt;
  auto text = file_text(*state_dir / "hub.json");
  return text ? parse_hub_file(*text) : std::nullopt;
}

std::optional<DaemonFile> read_daemon_file(const std::optional<fs::path>& state_dir) {
  if (!state_dir) return std::nullopt;
  auto text = file_text(*state_dir / "daemon.json");
  return text ? parse_daemon_file(*text) : std::nullopt;
}

std::string hub_file_text(const HubStateFile& file) {
  json::Value v = json::Value::object();
  v["pid"] = file.pid;
  v["port"] = file.port;
  v["entryPath"] = file.entry_path;
  return json::write_compact(v);
}

}  // namespace qc::device
