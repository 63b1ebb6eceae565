#include "agents/launch/agent_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "agents/core/launch_args.h"
#include "store/settings_lists.h"
#include "text/white_space.h"

namespace qc::agents {

namespace {

void append(std::vector<std::string>& args, std::initializer_list<std::string_view> words) {
  for (auto w : words) args.emplace_back(w);
}

std::string private_root(const LaunchServices& services) {
  if (!services.private_root.empty()) return services.private_root;
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    auto value = services.environment.get(var);
    struct stat st {};
    if (value && !value->empty() && (*value)[0] == '/' && ::stat(value->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return *value;
  }
  return "/tmp";
}

}  // namespace

// A folder of mode 0700 holding files of mode 0600, removed once, when the agent stops.
struct AgentProcess::PrivateFiles {
  std::mutex mu;
  std::string dir;
  std::string file;

  void remove() {
    std::lock_guard lock(mu);
    if (!file.empty()) ::unlink(file.c_str());
    if (!dir.empty()) ::rmdir(dir.c_str());
    file.clear();
    dir.clear();
  }
  ~PrivateFiles() { remove(); }
};

namespace {

Result<std::shared_ptr<AgentProcess::PrivateFiles>> write_private_file(const std::string& root,
                                                                       const std::string& content) {
  auto files = std::make_shared<AgentProcess::PrivateFiles>();
  std::string templ = root + "/quorline-code-XXXXXX";
  if (!::mkdtemp(templ.data())) {
    return Failure("couldn't write the MCP configuration", std::strerror(errno));
  }
  files->dir = templ;
  files->file = templ + "/mcp.json";
  int fd = ::open(files->file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    int e = errno;
    files->file.clear();
    return Failure("couldn't write the MCP configuration", std::strerror(e));
  }
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = errno;
      ::close(fd);
      return Failure("couldn't write the MCP configuration", std::strerror(e));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
  return files;
}

}  // namespace

std::string mcp_config_json(const McpEndpoint& endpoint) {
  json::Value server = json::Value::object();
  server["type"] = "http";
  server["url"] = endpoint.url;
  server["headers"] = json::Value::object({{"Authorization", "Bearer " + endpoint.token}});
  server["timeout"] = 3900000;
  json::Value servers = json::Value::object();
  servers["quorline-code"] = std::move(server);
  json::Value config = json::Value::object();
  config["mcpServers"] = std::move(servers);
  return json::write_compact(config);
}

Result<LaunchPlan> plan_launch(const LaunchSpec& launch, const LaunchServices& services) {
  auto base = agent_command(launch.instance, services.environment, services.secrets);
  if (!base) return base.error();
  LaunchPlan plan;
  plan.command = std::move(base->command);
  plan.program = std::move(base->program);
  plan.command.cwd = launch.cwd;
  auto& args = plan.command.args;
  const auto launch_args = split_launch_args(launch.instance.args);

  switch (launch.instance.kind) {
    case Provider::Claude: {
      append(args, {"-p", "--input-format", "stream-json", "--output-format", "stream-json", "--verbose",
                    "--include-partial-messages", "--permission-prompt-tool", "stdio",
                    "--allow-dangerously-skip-permissions", "--permission-mode"});
      args.emplace_back(wire_name(launch.permission_mode));
      if (launch.model) append(args, {"--model", *launch.model});
      if (launch.effort) append(args, {"--effort", wire_name(*launch.effort)});
      if (launch.resume) append(args, {"--resume", *launch.resume});
      if (auto window = parse_auto_compact_window(launch.instance.auto_compact)) {
        append(args, {"--settings"});
        args.push_back("{\"autoCompactWindow\":" + std::to_string(*window) + "}");
      }
      args.insert(args.end(), launch_args.begin(), launch_args.end());
      break;
    }
    case Provider::Pi: {
      append(args, {"--mode", "rpc"});
      if (launch.model) {
        const auto slash = launch.model->find('/');
        if (slash != std::string::npos) {
          append(args, {"--provider", std::string_view(*launch.model).substr(0, slash)});
          append(args, {"--model", std::string_view(*launch.model).substr(slash + 1)});
        }
      }
      if (launch.effort) append(args, {"--thinking", wire_name(*launch.effort)});
      if (launch.resume) append(args, {"--session", *launch.resume});
      args.insert(args.end(), launch_args.begin(), launch_args.end());
      break;
    }
    case Provider::Jcode: {
      args.insert(args.end(), launch_args.begin(), launch_args.end());
      append(args, {"--no-update", "api", "--stdio"});
      break;
    }
  }

  // MCP wiring: only where the server is there and the thread offers tools.
  const bool server = services.set_mcp_thread_tools &&
                      services.set_mcp_thread_tools(launch.thread_id, launch.delegation, launch.devices);
  std::optional<McpEndpoint> endpoint;
  if (server && (launch.delegation || launch.devices) && services.mcp_endpoint_for_thread) {
    endpoint = services.mcp_endpoint_for_thread(launch.thread_id);
  }
  switch (launch.instance.kind) {
    case Provider::Pi: {
      if (services.pi_extension_path) {
        if (auto path = services.pi_extension_path()) append(args, {"--extension", *path});
      }
      if (endpoint) {
        plan.command.env.set("QUORLINE_CODE_MCP_URL", endpoint->url);
        plan.command.env.set("QUORLINE_CODE_MCP_TOKEN", endpoint->token);
      } else {
        plan.command.env.unset("QUORLINE_CODE_MCP_URL");
        plan.command.env.unset("QUORLINE_CODE_MCP_TOKEN");
      }
      break;
    }
    case Provider::Claude: {
      // The token is a secret: it goes into a private file, never onto the command line, where
      // every user of the machine could read it.
      if (endpoint) {
        plan.mcp_config = mcp_config_json(*endpoint);
        append(args, {"--mcp-config"});
        plan.mcp_config_arg = args.size();
        args.emplace_back();
        append(args, {"--allowedTools", "mcp__quorline-code"});
      }
      break;
    }
    case Provider::Jcode: break;
  }

  if (launch.devices && services.device_bin_dir) prepend_device_bin_to_path(plan.command, *services.device_bin_dir);
  if (launch.instance.kind != Provider::Jcode && launch.browser_session && services.agent_browser_env) {
    if (auto paragraph = services.agent_browser_env(plan.command, *launch.browser_session)) {
      append(args, {"--append-system-prompt", *paragraph});
    }
  }
  return plan;
}

AgentProcess::AgentProcess(std::unique_ptr<process::ChildProcess> child, std::string program,
                           std::shared_ptr<PrivateFiles> files)
    : child_(std::move(child)), program_(std::move(program)), files_(std::move(files)) {}

AgentProcess::~AgentProcess() {
  child_->kill();
  child_->close_stdin();
  if (files_) files_->remove();
}

bool AgentProcess::send(std::string message) { return child_->write_line(std::move(message)); }

void AgentProcess::kill() { child_->kill(); }

pid_t AgentProcess::pid() const { return child_->pid(); }

std::optional<std::string> AgentProcess::private_config_path() const {
  if (!files_) return std::nullopt;
  std::lock_guard lock(files_->mu);
  if (files_->file.empty()) return std::nullopt;
  return files_->file;
}

Result<std::unique_ptr<AgentProcess>> launch_agent(const LaunchSpec& launch, AgentEventSender events,
                                                   const LaunchServices& services) {
  auto plan = plan_launch(launch, services);
  if (!plan) return plan.error();

  std::shared_ptr<AgentProcess::PrivateFiles> files;
  if (plan->mcp_config && plan->mcp_config_arg) {
    auto written = write_private_file(private_root(services), *plan->mcp_config);
    if (!written) return written.error();
    files = std::move(*written);
    plan->command.args[*plan->mcp_config_arg] = files->file;
  }

  process::SpawnOptions options;
  options.thread_prefix = "agent";
  options.parent_death_signal = SIGTERM;
  process::OutputHandlers handlers;
  handlers.on_stdout = [events](std::string&& line) {
    auto event = agent_stdout_event(line);
    if (!event) return true;
    return events->send(std::move(*event));  // the session is gone: stop reading
  };
  handlers.on_stderr = [events](std::string&& line) {
    if (text::trim(line).empty()) return;
    events->send(AgentEvent::text_line(std::move(line)));
  };
  handlers.on_exit = [events, files](const process::ExitStatus& status) {
    if (files) files->remove();  // read at start-up; no need to keep it past the program
    events->send(AgentEvent::exited(status.code));
  };
  auto child = process::ChildProcess::spawn(plan->command, options, std::move(handlers));
  if (!child) return child.error();  // `files` goes with the last reference
  return std::make_unique<AgentProcess>(std::move(*child), plan->program, std::move(files));
}

}  // namespace qc::agents
