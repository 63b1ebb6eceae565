#pragma once
// One child process with piped standard streams, run in its own process group.
//
// The child gets exactly the environment of its `Command`, its own process group, SIGPIPE and
// every other signal back at their defaults, and a parent-death signal. Reader threads cut
// standard output and error into lines (or raw chunks) and hand them to callbacks; a writer
// thread feeds standard input; a reaper thread reaps the child, so no zombie is left.
// Dropping the handle kills the whole group without waiting: the threads finish on their own.

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "process/environment.h"

namespace qc::process {

struct Command {
  // An absolute path, or a name looked up in the `PATH` of `env`.
  std::string program;
  std::vector<std::string> args;  // without argv[0]
  Environment env;
  std::string cwd;  // empty: the caller's working folder
};

struct ExitStatus {
  std::optional<int> code;    // set when the program exited normally
  std::optional<int> signal;  // set when a signal ended it
  bool core_dumped = false;   // that signal wrote a core
  bool success() const { return code && *code == 0; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

enum class Stdio { Null, Pipe };
enum class OutputMode { Lines, Chunks };

struct SpawnOptions {
  Stdio stdin_mode = Stdio::Pipe;
  Stdio stdout_mode = Stdio::Pipe;
  Stdio stderr_mode = Stdio::Pipe;
  OutputMode stdout_output = OutputMode::Lines;
  // Threads are named "<prefix>-stdin", "-stdout", "-stderr", "-reaper" (at most 15 bytes).
  std::string thread_prefix = "agent";
  // Sent to the child when the workbench dies; 0 for none.
  int parent_death_signal = SIGTERM;
  // When the program ends, what is left of its process group is killed before it is reaped, so
  // none of its children outlives it as an orphan.
  bool end_group_with_leader = true;
  // Dropping the handle kills the process group.
  bool kill_on_drop = true;
  // Added to the child's nice value, so that background helpers yield the processor to the window
  // when the machine is busy.
  int nice_increment = 0;
  // A pseudo-terminal's slave: when set, it is the child's standard input, output and error (the
  // Stdio modes are then ignored) and its controlling terminal, and the child leads a session of
  // its own (setsid), so the terminal's job control and hang-up reach it. The caller keeps the
  // descriptor.
  int terminal = -1;
};

// Called on the reader threads. Lines come without their line ending, U+FFFD replacing bytes
// that are not UTF-8.
struct OutputHandlers {
  // A line (or a raw chunk in OutputMode::Chunks); returning false stops reading standard output,
  // and `on_exit` is then not called.
  std::function<bool(std::string&&)> on_stdout;
  std::function<void(std::string&&)> on_stderr;
  // In OutputMode::Lines, lines longer than this are left out; a standard-output one is told by
  // its length (false stops reading as on_stdout does), a standard-error one skipped.
  std::size_t max_line = static_cast<std::size_t>(-1);
  std::function<bool(std::size_t bytes)> on_stdout_overlong;
  // Once, after standard output ended (when it is piped), the child was reaped and standard
  // error was drained: the exit is the last report.
  std::function<void(const ExitStatus&)> on_exit;
};

class ChildProcess {
 public:
  struct State;

  // Starts the program; blocks only until it has been executed (or failed to be).
  // Errors: "failed to start <program>" with the system's text as cause.
  static Result<std::unique_ptr<ChildProcess>> spawn(const Command& command, const SpawnOptions& options,
                                                     OutputHandlers handlers);

  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const;
  // Queues bytes for standard input; false when the writer has stopped (the program is gone,
  // standard input was closed or is not piped).
  bool write(std::string bytes);
  // Queues `line` and a line feed, written in one piece.
  bool write_line(std::string line);
  // Closes standard input once everything queued before has been written.
  void close_stdin();

  // Signals the program only. False when it has already been reaped.
  bool signal(int signo);
  // Signals the whole process group. False when the program has already been reaped.
  bool signal_group(int signo);
  // SIGKILL to the whole group; never blocks.
  void kill() { signal_group(SIGKILL); }

  bool exited() const;
  // A new pidfd of the program (close-on-exec, the caller's to close), readable once it has ended;
  // -1 when it has already been reaped or the kernel has no pidfds.
  int duplicate_pidfd() const;
  // Waits for the reap; none when the time ran out.
  std::optional<ExitStatus> wait_for(std::chrono::milliseconds timeout);
  ExitStatus wait();

 private:
  explicit ChildProcess(std::shared_ptr<State> state, bool kill_on_drop);
  std::shared_ptr<State> state_;
  bool kill_on_drop_;
};

// Names the calling thread (at most 15 bytes are kept).
void set_thread_name(const std::string& name);

}  // namespace qc::process
