#pragma once
// Starting a thread's agent program: its command line by kind, its environment, the MCP wiring,
// and the three agent threads that connect its standard streams to the session.

#include <memory>
#include <optional>
#include <string>

#include "agents/core/agent_event.h"
#include "agents/core/launch_request.h"
#include "agents/core/message_sink.h"
#include "process/batch_channel.h"
#include "process/child_process.h"

namespace qc::agents {

using AgentEventSender = std::shared_ptr<process::BatchSender<AgentEvent>>;
using AgentEventReceiver = process::BatchReceiver<AgentEvent>;
// The agent's lines waiting for the session at most (a line longer than this alone still goes):
// a reader far ahead of a busy UI thread waits instead of holding a long reply twice.
inline constexpr std::size_t kQueuedAgentBytes = std::size_t{8} << 20;

// Steps that decide the command line and environment, by the backend of the instance's kind; no
// process is started, but the MCP services are asked for the thread's registration and endpoint.
Result<LaunchPlan> plan_launch(const LaunchRequest& launch, const LaunchServices& services);

// The running agent program. Dropping it kills the program's whole process group (never
// blocking), closes its standard input and removes its private files; the reader threads then
// report the exit.
class AgentProcess : public MessageSink {
 public:
  struct PrivateFiles;
  AgentProcess(std::unique_ptr<process::ChildProcess> child, std::string program, std::shared_ptr<PrivateFiles> files);
  ~AgentProcess() override;

  // One whole message; the writer thread adds the line feed. False once the writer stopped.
  bool send(std::string message) override;
  void kill();
  pid_t pid() const;
  const std::string& program() const { return program_; }
  // The private configuration file handed to the program, when there is one.
  std::optional<std::string> private_config_path() const;

 private:
  std::unique_ptr<process::ChildProcess> child_;
  std::string program_;
  std::shared_ptr<PrivateFiles> files_;
};

// Plans and starts the program with piped streams and the threads "agent-stdin",
// "agent-stdout" and "agent-stderr". Events: Json/Line for standard output, Line for standard
// error, then Exited last. Errors are the launch's failure texts.
Result<std::unique_ptr<AgentProcess>> launch_agent(const LaunchRequest& launch, AgentEventSender events,
                                                   const LaunchServices& services = {});

}  // namespace qc::agents
