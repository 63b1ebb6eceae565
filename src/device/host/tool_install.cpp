#include "device/host/tool_install.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include "process/program_path.h"
#include "process/run_capture.h"
#include "store/remote_key.h"
#include "text/white_space.h"
#include "text/text_cut.h"

namespace qc::device {

namespace fs = std::filesystem;

namespace {

std::mutex& install_lock() {
  static std::mutex lock;
  return lock;
}

bool regular_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);  // follows links
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool looks_like_version(std::string_view name) {
  int pieces = 0;
  std::size_t start = 0;
  while (pieces < 3) {
    const std::size_t dot = name.find('.', start);
    const std::string_view piece = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (piece.empty() || piece[0] < '0' || piece[0] > '9') return false;
    ++pieces;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return pieces >= 3;
}

std::vector<std::uint64_t> version_numbers(std::string_view text) {
  std::vector<std::uint64_t> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of(".-", start);
    std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::uint64_t value = 0;
    if (!piece.empty() && piece[0] == '+') piece.remove_prefix(1);
    bool ok = !piece.empty();
    for (char c : piece) {
      if (c < '0' || c > '9' || value > (UINT64_MAX - std::uint64_t(c - '0')) / 10) {
        ok = false;
        break;
      }
      value = value * 10 + std::uint64_t(c - '0');
    }
    out.push_back(ok ? value : 0);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::string status_text(const process::ExitStatus& status) {
  if (status.code) return "exit status: " + std::to_string(*status.code);
  if (status.signal) return "signal: " + std::to_string(*status.signal);
  return "exit status: unknown";
}

Failure system_failure(const std::error_code& ec) {
  Failure f(ec.message());
  f.os_error = ec.value();
  return f;
}

}  // namespace

const ToolFacts& tool_facts(DeviceTool tool) {
  static const ToolFacts hub{"expo-device-hub", "0.15.3", "device hub", {"dist", "server", "cli.mjs"}};
  // The registry serves no 0.21.25; 0.21.36 is the nearest release that installs and runs.
  static const ToolFacts agent{"agent-device", "0.21.36", "agent tools", {"bin", "agent-device.mjs"}};
  return tool == DeviceTool::DeviceHub ? hub : agent;
}

std::optional<fs::path> tool_dir(const ToolPlace& place, DeviceTool tool) {
  if (!place.data_dir) return std::nullopt;
  return *place.data_dir / "tools" / std::string(tool_facts(tool).package);
}

fs::path tool_entry_in(const fs::path& install_dir, DeviceTool tool) {
  const ToolFacts& facts = tool_facts(tool);
  fs::path path = install_dir / "node_modules" / std::string(facts.package);
  for (auto piece : facts.entry) path /= std::string(piece);
  return path;
}

std::optional<fs::path> tool_entry(const ToolPlace& place, DeviceTool tool) {
  auto dir = tool_dir(place, tool);
  if (!dir) return std::nullopt;
  return tool_entry_in(*dir / std::string(tool_facts(tool).version), tool);
}

std::optional<fs::path> hub_package_dir(const ToolPlace& place) {
  auto dir = tool_dir(place, DeviceTool::DeviceHub);
  if (!dir) return std::nullopt;
  return *dir / std::string(tool_facts(DeviceTool::DeviceHub).version) / "node_modules" / "expo-device-hub";
}

bool is_tool_installed(const fs::path& version_dir, DeviceTool tool, std::string_view expected) {
  if (!regular_file(tool_entry_in(version_dir, tool))) return false;
  return text::trim(read_text(version_dir / ".install-complete")) == expected;
}

bool required_version_installed(const ToolPlace& place, DeviceTool tool) {
  auto dir = tool_dir(place, tool);
  if (!dir) return false;
  const auto version = tool_facts(tool).version;
  return is_tool_installed(*dir / std::string(version), tool, version);
}

int compare_versions(std::string_view a, std::string_view b) {
  const auto x = version_numbers(a), y = version_numbers(b);
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

InstalledVersions tool_version(const ToolPlace& place, DeviceTool tool, std::optional<std::string> running) {
  InstalledVersions out{std::string(tool_facts(tool).version), {}, std::move(running)};
  auto dir = tool_dir(place, tool);
  if (!dir) return out;
  std::error_code ec;
  fs::directory_iterator it(*dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (looks_like_version(name) && is_tool_installed(it->path(), tool, name)) out.installed.push_back(name);
  }
  std::stable_sort(out.installed.begin(), out.installed.end(),
                   [](const std::string& a, const std::string& b) { return compare_versions(a, b) < 0; });
  return out;
}

std::string tool_update_notice(const ToolPlace& place, DeviceTool tool) {
  const ToolFacts& facts = tool_facts(tool);
  const auto versions = tool_version(place, tool, std::nullopt);
  const bool has_required =
      std::find(versions.installed.begin(), versions.installed.end(), facts.version) != versions.installed.end();
  if (!versions.installed.empty() && !has_required)
    return "Updating " + std::string(facts.display_name) + " from " + versions.installed.back() + " to " +
           std::string(facts.version) + "\u2026";
  return "Installing " + std::string(facts.display_name) + " " + std::string(facts.version) + "\u2026";
}

std::string path_with_front(const process::Environment& env, const std::string& dir) {
  const std::string path = env.get("PATH").value_or("");
  if (dir.find(':') != std::string::npos) return path;
  return path.empty() ? dir : dir + ":" + path;
}

Result<fs::path> install_tool(const ToolPlace& place, DeviceTool tool) {
  std::lock_guard lock(install_lock());
  if (!place.data_dir) return Failure("no data folder");
  const ToolFacts& facts = tool_facts(tool);
  const std::string version(facts.version);
  const fs::path tools = *tool_dir(place, tool);
  const fs::path version_dir = tools / version;
  if (is_tool_installed(version_dir, tool, version)) return tool_entry_in(version_dir, tool);

  std::error_code ec;
  fs::remove_all(version_dir, ec);  // a half-finished or damaged copy
  ec.clear();
  fs::create_directories(tools, ec);
  if (ec) return Failure("preparing " + tools.string(), ec.message());
  const auto key = new_remote_key();
  if (!key) return Failure("no random key for the staging folder");
  const fs::path staging = tools / (".staging-" + *key);
  fs::create_directory(staging, ec);
  if (ec) return system_failure(ec);

  auto run = [&]() -> Result<fs::path> {
    const auto path_value = place.env.get("PATH");
    const auto npm = process::find_program("npm", path_value ? std::optional<std::string_view>(*path_value) : std::nullopt);
    if (!npm) return Failure("npm was not found. Install Node.js 22 or newer.");
    process::Command command{*npm,
                             {"install", "--prefix", staging.string(), "--no-fund", "--no-audit",
                              std::string(facts.package) + "@" + version},
                             place.env,
                             {}};
    // The node beside npm runs it.
    command.env.set("PATH", path_with_front(place.env, fs::path(*npm).parent_path().string()));
    process::SpawnOptions options;
    options.stdin_mode = process::Stdio::Null;
    options.thread_prefix = "npm";
    auto done = process::run_to_end(command, std::nullopt, options, std::nullopt);
    if (!done) return Failure("running " + *npm, done.error().text());
    if (!done->status.success())
      return Failure("npm install " + std::string(facts.package) + "@" + version + " failed (" +
                     status_text(done->status) + "): " + text::last_lines(done->errors, 6));
    if (!regular_file(tool_entry_in(staging, tool)))
      return Failure("npm installed " + std::string(facts.package) + "@" + version + " without its entry point");
    {
      std::ofstream marker(staging / ".install-complete", std::ios::binary | std::ios::trunc);
      marker << version << '\n';
      marker.flush();
      if (!marker) return Failure("writing " + (staging / ".install-complete").string());
    }
    std::error_code rename_ec;
    fs::rename(staging, version_dir, rename_ec);
    if (rename_ec && !is_tool_installed(version_dir, tool, version))
      return Failure("could not move the " + std::string(facts.package) + " install into place");
    return tool_entry_in(version_dir, tool);
  };
  auto result = run();
  fs::remove_all(staging, ec);
  return result;
}

void prune_tool_versions(const ToolPlace& place, DeviceTool tool) {
  auto dir = tool_dir(place, tool);
  if (!dir) return;
  std::error_code ec;
  std::vector<fs::path> gone;
  fs::directory_iterator it(*dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != tool_facts(tool).version && !name.starts_with(".")) gone.push_back(it->path());
  }
  for (const auto& path : gone) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
}

}  // namespace qc::device
