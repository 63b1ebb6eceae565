#include "agents/launch/agent_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "agents/core/launch_args.h"
#include "agents/launch/agent_backends.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::agents {

namespace {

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

Result<LaunchPlan> plan_launch(const LaunchRequest& launch, const LaunchServices& services) {
  const AgentBackend& kind = backend(launch.instance.kind);
  auto base = agent_command(kind, launch.instance, services.environment, services.secrets);
  if (!base) return base.error();
  LaunchPlan plan;
  plan.command = std::move(base->command);
  plan.program = std::move(base->program);
  plan.command.cwd = launch.cwd;
  plan.command.args = kind.launch_arguments(launch, split_launch_args(launch.instance.args));

  // MCP wiring: only where the server is there and the thread is offered tools.
  const bool server = services.set_mcp_thread_tools && services.set_mcp_thread_tools(launch.thread_id, launch.tool_groups);
  std::optional<McpEndpoint> endpoint;
  if (server && !launch.tool_groups.empty() && services.mcp_endpoint_for_thread) {
    endpoint = services.mcp_endpoint_for_thread(launch.thread_id);
  }
  kind.wire_tools(launch, endpoint, services, plan);

  for (const auto& addition : launch.additions)
    if (addition.environment) addition.environment(plan.command.env);
  if (kind.takes_system_prompt()) {
    if (auto paragraph = joined_paragraphs(launch.additions)) {
      plan.command.args.emplace_back("--append-system-prompt");
      plan.command.args.push_back(std::move(*paragraph));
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

Result<std::unique_ptr<AgentProcess>> launch_agent(const LaunchRequest& launch, AgentEventSender events,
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
  const LineReader reader = services.whole_messages ? nullptr : backend(launch.instance.kind).line_reader();
  handlers.on_stdout = [events, reader](std::string&& line) {
    // The line splitter leaves room after each line, so its JSON is read in place.
    auto event = agent_stdout_event(line, line.capacity() - line.size(), reader);
    if (!event) return true;
    return events->send(std::move(*event), line.size());  // the session is gone: stop reading
  };
  handlers.max_line = kMaxAgentLineBytes;
  handlers.on_stdout_overlong = [events](std::size_t bytes) { return events->send(overlong_line_event(bytes)); };
  handlers.on_stderr = [events](std::string&& line) {
    if (text::trim(line).empty()) return;
    const std::size_t bytes = line.size();
    events->send(AgentEvent::text_line(text::cut_bytes(std::move(line), kKeptLineBytes)), bytes);
  };
  handlers.on_exit = [events, files](const process::ExitStatus& status) {
    if (files) files->remove();  // read at start-up; no need to keep it past the program
    events->send(AgentEvent::exited(status.code, status.signal));
  };
  auto child = process::ChildProcess::spawn(plan->command, options, std::move(handlers));
  if (!child) return child.error();  // `files` goes with the last reference
  return std::make_unique<AgentProcess>(std::move(*child), plan->program, std::move(files));
}

}  // namespace qc::agents
