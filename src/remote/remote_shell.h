#pragma once
// A shell on this machine for a linked client's terminal. It runs on the terminal's own
// pseudo-terminal back end, whose reader hands the output, unparsed, to the client as
// terminal_output messages (at most 64 KiB each, in order) and reports terminal_exited once when
// the shell ends by itself. While the client's queue holds more than `kMaxQueuedBytes` the reader
// leaves the output in the terminal, so a shell that floods a client that stopped reading waits
// instead of filling memory. Dropping the handle closes the shell without a report: the hang-up
// and the wait for the shell run on a long job, so the dropping thread never waits.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/result.h"
#include "process/environment.h"
#include "remote/protocol/server_message.h"
#include "terminal/pty_backend.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::remote {

// What a shell needs of its client's link: the server's peer for that client.
class ShellClient {
 public:
  virtual ~ShellClient() = default;
  // Queues the message to this client only; dropped when the client is gone.
  virtual void send(ServerMessage message) = 0;
  // The bytes queued to the client and not yet written to its socket.
  virtual std::size_t queued_bytes() const = 0;
};

// The window the shell gets: at least 2 columns and 1 line, cells of 8 by 17 pixels.
terminal::WindowSize shell_window_size(std::uint16_t columns, std::uint16_t lines);

class RemoteShell {
 public:
  static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

  // The user's shell in `folder` with TERM, COLORTERM and TERM_PROGRAM added to `env`. `jobs`
  // closes it and must outlive the handle.
  static Result<std::unique_ptr<RemoteShell>> open(const std::string& folder, std::uint16_t columns,
                                                   std::uint16_t lines, std::shared_ptr<ShellClient> client,
                                                   std::uint64_t terminal, jobs::Jobs& jobs,
                                                   const process::Environment& env = process::Environment::current());
  ~RemoteShell();
  RemoteShell(const RemoteShell&) = delete;
  RemoteShell& operator=(const RemoteShell&) = delete;

  // Neither waits; both are dropped once the shell is gone.
  void write(std::string bytes);
  void resize(std::uint16_t columns, std::uint16_t lines);

  pid_t shell_pid() const;

 private:
  class Output;
  RemoteShell(std::unique_ptr<terminal::PtyBackend> backend, std::shared_ptr<Output> output, jobs::Jobs& jobs);

  std::unique_ptr<terminal::PtyBackend> backend_;
  std::shared_ptr<Output> output_;
  jobs::Jobs& jobs_;
};

}  // namespace qc::remote
