#include "device/host/hub_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <sstream>
#include <thread>

#include "device/host/tool_install.h"
#include "http/http_client.h"
#include "process/program_path.h"
#include "text/text_cut.h"

namespace qc::device {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The log's last lines, each on a line of its own below the message.
std::string log_tail(const std::string& log) {
  const std::string tail = text::last_lines(log, 5);
  return tail.empty() ? tail : "\n" + tail;
}

Result<std::uint16_t> reserve_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failure("reserving a port for the device hub", std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    const int e = errno;
    ::close(fd);
    return Failure("reserving a port for the device hub", std::strerror(e));
  }
  ::close(fd);
  return std::uint16_t(ntohs(address.sin_port));
}

// A process recorded by an earlier run is ended only when it is still that hub.
void end_stale_hub(const std::optional<fs::path>& state_dir) {
  auto stale = read_hub_file(state_dir);
  if (!stale) return;
  const std::string cmdline = whole_file("/proc/" + std::to_string(stale->pid) + "/cmdline");
  if (stale->pid != 0 && ::kill(pid_t(stale->pid), 0) == 0 && !stale->entry_path.empty() &&
      cmdline.find(stale->entry_path) != std::string::npos)
    ::kill(pid_t(stale->pid), SIGTERM);
  std::error_code ec;
  fs::remove(*state_dir / "hub.json", ec);
}

// Both pumps write hub.log under one lock; the exit report says they are done.
struct HubLog {
  std::mutex lock;
  std::ofstream file;
  std::condition_variable ended_cv;
  bool ended = false;
  void write(const std::string& line) {
    std::lock_guard hold(lock);
    if (!file.is_open()) return;
    file << line << '\n';
    file.flush();
  }
  void mark_ended() {
    std::lock_guard hold(lock);
    ended = true;
    ended_cv.notify_all();
  }
  void wait_ended(std::chrono::milliseconds limit) {
    std::unique_lock hold(lock);
    ended_cv.wait_for(hold, limit, [&] { return ended; });
  }
};

}  // namespace

std::optional<fs::path> find_node(const HostServices& services) {
  const auto path = services.env.get("PATH");
  auto found = process::find_program("node", path ? std::optional<std::string_view>(*path) : std::nullopt);
  if (!found) return std::nullopt;
  return fs::path(*found);
}

void stop_hub_child(const std::shared_ptr<HubChild>& child, std::uint32_t pid) {
  if (!child) return;
  std::lock_guard lock(child->lock);
  if (!child->process) return;
  (void)pid;  // the handle signals its own process, never a recycled number
  child->process->signal(SIGTERM);
  if (!child->process->wait_for(3s)) {
    child->process->kill();
    child->process->wait();
  }
}

Result<RunningHub> start_hub(const HostServices& services, const fs::path& entry, const fs::path& node) {
  const auto state_dir = device_state_dir(services.data_dir);
  if (!state_dir) return Failure("no data folder");
  std::error_code ec;
  fs::create_directories(*state_dir, ec);
  if (ec) return Failure(ec.message());
  end_stale_hub(state_dir);

  auto port = reserve_port();
  if (!port) return port.error();
  const std::string base_url = "http://127.0.0.1:" + std::to_string(*port);

  process::Command command{node.string(),
                           {entry.string(), "--port", std::to_string(*port), "--host", "127.0.0.1", "--hide-sidebar",
                            "--hide-boot-device"},
                           services.env,
                           {}};
  if (services.tool_environment) services.tool_environment(command.env);
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.thread_prefix = "device-hub";
  // The hub ends with the program (the signal is tied to the spawner's lifelong thread) and is
  // stopped by its own handle, never by dropping it.
  options.parent_death_signal = SIGTERM;
  options.kill_on_drop = false;

  auto log = std::make_shared<HubLog>();
  log->file.open(*state_dir / "hub.log", std::ios::binary | std::ios::trunc);
  process::OutputHandlers handlers;
  handlers.on_stdout = [log](std::string&& line) {
    log->write(line);
    return true;
  };
  handlers.on_stderr = [log](std::string&& line) { log->write(line); };
  handlers.on_exit = [log](const process::ExitStatus&) { log->mark_ended(); };
  auto spawned = process::ChildProcess::spawn(command, options, std::move(handlers));
  if (!spawned) {
    Failure failure = spawned.error();
    failure.chain.insert(failure.chain.begin(), "starting the device hub");
    return failure;
  }
  auto child = std::make_shared<HubChild>();
  const auto pid = std::uint32_t(spawned.value()->pid());
  child->process = std::move(spawned.value());
  RunningHub hub{base_url, services.clock->now(), child, pid};

  const auto deadline = std::chrono::steady_clock::now() + 30s;
  bool ready = false;
  for (;;) {
    auto answer = http::send(http::loopback_get(base_url + "/readyz", 2s));
    if (answer && answer->status < 400) {
      ready = true;
      break;
    }
    if (!hub_is_running(hub) || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(150ms);
  }
  if (!ready) {
    stop_hub_child(child, pid);
    log->wait_ended(2s);  // the pumps' last lines are in the log
    {
      std::lock_guard hold(log->lock);
      log->file.close();
    }
    return Failure("The device hub did not start." + log_tail(whole_file(*state_dir / "hub.log")));
  }
  std::ofstream file(*state_dir / "hub.json", std::ios::binary | std::ios::trunc);
  file << hub_file_text({pid, *port, entry.string()});
  return hub;
}

Result<HubEndpoint> ensure_hub(DeviceHost& host, const HostProgress& progress) {
  if (auto running = host.running_hub()) return *running;
  const HostServices& services = host.services();
  auto node = find_node(services);
  if (!node) return Failure(kNoNode);
  const ToolPlace place{services.data_dir, services.env};
  if (!required_version_installed(place, DeviceTool::DeviceHub))
    progress(HostStatus::Installing, tool_update_notice(place, DeviceTool::DeviceHub));
  auto entry = install_tool(place, DeviceTool::DeviceHub);
  if (!entry) {
    Failure failure = entry.error();
    failure.chain.insert(failure.chain.begin(), "installing device support");
    return failure;
  }
  progress(HostStatus::Starting, std::nullopt);
  host.mark_started();
  auto hub = start_hub(services, *entry, *node);
  if (!hub) return hub.error();
  HubEndpoint endpoint{hub->base_url, *node, std::nullopt, std::nullopt};
  serve_sim_paths(endpoint, services.data_dir);
  const std::uint32_t pid = hub->pid;
  {
    std::lock_guard lock(host.hub_slot()->lock);
    host.hub_slot()->hub = std::move(*hub);
    host.hub_slot()->node = *node;
    host.hub_slot()->back_off = 0s;
  }
  prune_tool_versions(place, DeviceTool::DeviceHub);
  spawn_hub_supervisor(host.hub_slot(), std::make_shared<const HostServices>(services), pid, *entry);
  return endpoint;
}

namespace {

void supervise_hub(std::shared_ptr<HubSlot> slot, std::shared_ptr<const HostServices> services, std::uint32_t pid,
                   fs::path entry) {
  for (;;) {
    services->clock->sleep_for(500ms);
    std::chrono::nanoseconds delay{0};
    {
      std::lock_guard lock(slot->lock);
      if (!slot->hub || slot->hub->pid != pid) return;  // a newer hub has its own supervisor
      if (hub_is_running(*slot->hub)) continue;
      const auto uptime = services->clock->now() - slot->hub->started;
      if (uptime < 60s) {
        delay = slot->back_off;
        slot->back_off = slot->back_off == 0s ? std::chrono::nanoseconds(1s) : std::min<std::chrono::nanoseconds>(slot->back_off * 2, 30s);
      } else {
        slot->back_off = 0s;
      }
    }
    services->clock->sleep_for(delay);
    std::optional<fs::path> node;
    {
      std::lock_guard lock(slot->lock);
      if (!slot->hub || slot->hub->pid != pid || !slot->node) return;
      node = slot->node;
    }
    // Started without the hub lock, so nobody waits on a restart; kept only if the slot still
    // holds the dead hub, else it is not wanted any more.
    auto fresh = start_hub(*services, entry, *node);
    std::optional<RunningHub> unwanted;
    {
      std::lock_guard lock(slot->lock);
      const bool still_ours = slot->hub && slot->hub->pid == pid;
      if (!fresh) {
        if (still_ours) slot->hub.reset();
        return;
      }
      if (still_ours) {
        const std::uint32_t next = fresh->pid;
        slot->hub = std::move(*fresh);
        spawn_hub_supervisor(slot, services, next, entry);
        return;
      }
      unwanted = std::move(*fresh);
    }
    stop_hub_child(unwanted->child, unwanted->pid);
    // Stopped meanwhile: the record the unwanted start wrote goes too.
    const auto state_dir = device_state_dir(services->data_dir);
    if (auto file = read_hub_file(state_dir); file && file->pid == unwanted->pid) {
      std::error_code ec;
      fs::remove(*state_dir / "hub.json", ec);
    }
    return;
  }
}

}  // namespace

void spawn_hub_supervisor(std::shared_ptr<HubSlot> slot, std::shared_ptr<const HostServices> services,
                          std::uint32_t pid, fs::path entry) {
  try {
    std::thread([slot = std::move(slot), services = std::move(services), pid, entry = std::move(entry)]() mutable {
      process::set_thread_name("device-hub-supervisor");
      supervise_hub(std::move(slot), std::move(services), pid, std::move(entry));
    }).detach();
  } catch (const std::system_error&) {
    // Nothing is supervised; the next ensure_hub starts a fresh hub.
  }
}

}  // namespace qc::device
