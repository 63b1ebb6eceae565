#pragma once
// The device tests' surroundings: a loopback npm registry serving the stand-in device hub and the
// real agent device tools, a data folder of their own, an environment with Node 22 first on its
// PATH, and a clock whose long waits pass at once (each recorded).

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "device/host/device_host.h"
#include "process/child_process.h"
#include "support/temp_dir.h"
#include "support/test_peers.h"

namespace qc::test {

// HTTP through Qt Network needs an application object.
inline void ensure_core_app() {
  static int argc = 1;
  static char name[] = "device-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

inline std::filesystem::path stand_in_dir() {
  return std::filesystem::path(std::getenv("QC_SOURCE_DIR") ? std::getenv("QC_SOURCE_DIR") : ".") / "tests" / "device" /
         "stand_in_hub";
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The supervisor's 500 ms looks pass on the real clock; every other wait passes at once and
// moves this clock on. Every wait is recorded.
class TestClock : public device::HostClock {
 public:
  std::chrono::steady_clock::time_point now() override {
    std::lock_guard lock(mu_);
    return std::chrono::steady_clock::now() + offset_;
  }
  void sleep_for(std::chrono::nanoseconds d) override {
    {
      std::lock_guard lock(mu_);
      sleeps_.push_back(d);
      if (d != std::chrono::milliseconds(500)) offset_ += d;
    }
    std::this_thread::sleep_for(d == std::chrono::milliseconds(500) ? d : std::chrono::nanoseconds(std::chrono::milliseconds(1)));
  }
  void advance(std::chrono::nanoseconds d) {
    std::lock_guard lock(mu_);
    offset_ += d;
  }
  // The waits other than the supervisor's 500 ms and the 100 ms polls.
  std::vector<std::chrono::nanoseconds> delays() {
    std::lock_guard lock(mu_);
    std::vector<std::chrono::nanoseconds> out;
    for (auto d : sleeps_)
      if (d != std::chrono::milliseconds(500) && d != std::chrono::milliseconds(100)) out.push_back(d);
    return out;
  }

 private:
  std::mutex mu_;
  std::chrono::nanoseconds offset_{0};
  std::vector<std::chrono::nanoseconds> sleeps_;
};

// The registry as a child; gone with the object.
class StandInRegistry {
 public:
  StandInRegistry() {
    ensure_core_app();
    std::vector<std::string> args{(stand_in_dir() / "npm_registry.py").string(),
                                  "expo-device-hub=" + (stand_in_dir() / "package").string()};
    for (const auto& dir : test_peer_dirs()) {
      const auto agent = std::filesystem::path(dir) / "agent-device" / "node_modules" / "agent-device";
      if (std::filesystem::exists(agent / "package.json")) {
        args.push_back("agent-device=" + agent.string());
        has_agent_tools_ = true;
        break;
      }
    }
    process::SpawnOptions options;
    options.stdin_mode = process::Stdio::Null;
    options.thread_prefix = "registry";
    process::OutputHandlers handlers;
    handlers.on_stdout = [this](std::string&& line) {
      std::lock_guard lock(mu_);
      if (line.starts_with("port ")) port_ = std::stoi(line.substr(5));
      cv_.notify_all();
      return true;
    };
    handlers.on_stderr = [this](std::string&& line) {
      std::lock_guard lock(mu_);
      requests_.push_back(std::move(line));
    };
    auto child = process::ChildProcess::spawn({"python3", args, process::Environment::current(), {}}, options,
                                              std::move(handlers));
    if (child) child_ = std::move(child.value());
    std::unique_lock lock(mu_);
    cv_.wait_for(lock, std::chrono::seconds(60), [&] { return port_ != 0; });
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  bool has_agent_tools() const { return has_agent_tools_; }
  int port() const { return port_; }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  int port_ = 0;
  bool has_agent_tools_ = false;
  std::vector<std::string> requests_;
  std::unique_ptr<process::ChildProcess> child_;
};

// A data folder, a home, the hub's script and log, and the services a test's host gets.
struct StandIn {
  TempDir root;
  StandInRegistry registry;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
  device::DeviceFlags flags{true, true, true};
  std::mutex flags_mu;

  std::filesystem::path data_dir() const { return root / "data"; }
  std::filesystem::path state_dir() const { return root / "data" / "device" / "agent-device"; }
  std::filesystem::path script() const { return root / "hub-script.json"; }
  std::filesystem::path hub_log() const { return root / "hub-requests.log"; }

  void set_flags(device::DeviceFlags f) {
    std::lock_guard lock(flags_mu);
    flags = f;
  }

  process::Environment env() const {
    process::Environment env = process::Environment::current();
    const std::string node = node22_bin_dir();
    const std::string path = env.get("PATH").value_or("/usr/bin:/bin");
    env.set("PATH", node.empty() ? path : node + ":" + path);
    env.set("HOME", (root / "home").string());
    env.set("npm_config_registry", registry.url());
    env.set("npm_config_cache", (root / "npm-cache").string());
    env.set("npm_config_update_notifier", "false");
    env.set("STAND_IN_HUB_SCRIPT", script().string());
    env.set("STAND_IN_HUB_LOG", hub_log().string());
    // The hub's websockets (the emulator bridge, the simulator's input) need the `ws` package.
    if (const auto ws = find_npm_library("ws", "ws"); !ws.program.empty()) env.set("NODE_PATH", ws.program);
    env.unset("XDG_DATA_HOME");
    return env;
  }

  // Android available unless told otherwise; iOS never.
  device::HostServices services(bool android = true) {
    device::HostServices s;
    s.data_dir = data_dir();
    s.settings = [this] {
      std::lock_guard lock(flags_mu);
      return flags;
    };
    s.clock = clock;
    s.env = env();
    s.platforms = [android] {
      std::vector<device::PlatformAvailability> out;
      out.push_back({device::Platform::Ios, false, "iOS Simulators need macOS with Xcode."});
      if (android)
        out.push_back({device::Platform::Android, true, std::nullopt});
      else
        out.push_back({device::Platform::Android, false, "Android SDK was not found."});
      return out;
    };
    return s;
  }

  std::vector<std::string> hub_requests() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(hub_log()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Waits for `done` with a generous bound, looking every 20 ms.
template <class F>
bool eventually(F&& done, std::chrono::seconds bound = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

inline bool process_alive(pid_t pid) {
  // A zombie counts as gone.
  std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return false;
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

}  // namespace qc::test
