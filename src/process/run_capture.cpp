#include "process/run_capture.h"

#include <condition_variable>
#include <mutex>

namespace qc::process {

Result<CapturedRun> run_to_end(const Command& command, std::optional<std::string> input, const SpawnOptions& options,
                               std::optional<std::chrono::milliseconds> time_limit) {
  struct Shared {
    std::mutex mu;
    std::condition_variable cv;
    std::string output;
    std::string errors;
    std::optional<ExitStatus> status;
  };
  auto shared = std::make_shared<Shared>();
  SpawnOptions spawn = options;
  spawn.stdin_mode = input ? Stdio::Pipe : Stdio::Null;
  spawn.stdout_output = OutputMode::Chunks;
  OutputHandlers handlers;
  handlers.on_stdout = [shared](std::string&& chunk) {
    std::lock_guard lock(shared->mu);
    shared->output += chunk;
    return true;
  };
  if (spawn.stderr_mode == Stdio::Pipe)
    handlers.on_stderr = [shared](std::string&& line) {
      std::lock_guard lock(shared->mu);
      shared->errors += line;
      shared->errors += '\n';
    };
  handlers.on_exit = [shared](const ExitStatus& status) {
    {
      std::lock_guard lock(shared->mu);
      shared->status = status;
    }
    shared->cv.notify_all();
  };
  auto child = ChildProcess::spawn(command, spawn, std::move(handlers));
  if (!child) return child.error();
  if (input) (*child)->write(std::move(*input));
  (*child)->close_stdin();
  CapturedRun run;
  std::unique_lock lock(shared->mu);
  if (time_limit && !shared->cv.wait_for(lock, *time_limit, [&] { return shared->status.has_value(); })) {
    run.timed_out = true;
    lock.unlock();
    (*child)->kill();
    lock.lock();
  }
  shared->cv.wait(lock, [&] { return shared->status.has_value(); });
  run.status = *shared->status;
  run.output = std::move(shared->output);
  run.errors = std::move(shared->errors);
  return run;
}

Result<CaptureResult> run_capture(const Command& command, std::optional<std::string> input,
                                  const std::string& thread_prefix,
                                  std::optional<std::chrono::milliseconds> time_limit, bool keep_errors) {
  SpawnOptions options;
  options.stderr_mode = keep_errors ? Stdio::Pipe : Stdio::Null;
  options.thread_prefix = thread_prefix;
  auto run = run_to_end(command, std::move(input), options, time_limit);
  if (!run) return run.error();
  if (run->timed_out) return Failure(stopped_after_text(command.program, *time_limit));
  return CaptureResult{run->status, std::move(run->output), std::move(run->errors)};
}

std::string stopped_after_text(const std::string& program, std::chrono::milliseconds limit) {
  return program + " was stopped after " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
         " seconds without finishing.";
}

}  // namespace qc::process
