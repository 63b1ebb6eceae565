#pragma once
// Gathers what a child's reader threads report, for the tests to wait on.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "process/child_process.h"

namespace qc::process::test {

// Shared with the reader threads, which may outlive a test's scope.
struct Collector : std::enable_shared_from_this<Collector> {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::string> out;
  std::vector<std::string> err;
  std::optional<ExitStatus> exit;

  OutputHandlers handlers() {
    OutputHandlers h;
    h.on_stdout = [self = shared_from_this()](std::string&& line) {
      std::lock_guard lock(self->mu);
      self->out.push_back(std::move(line));
      self->cv.notify_all();
      return true;
    };
    h.on_stderr = [self = shared_from_this()](std::string&& line) {
      std::lock_guard lock(self->mu);
      self->err.push_back(std::move(line));
      self->cv.notify_all();
    };
    h.on_exit = [self = shared_from_this()](const ExitStatus& status) {
      std::lock_guard lock(self->mu);
      self->exit = status;
      self->cv.notify_all();
    };
    return h;
  }
  bool wait_exit(std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mu);
    return cv.wait_for(lock, limit, [&] { return exit.has_value(); });
  }
  bool wait_out(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mu);
    return cv.wait_for(lock, limit, [&] { return out.size() >= count; });
  }
};

inline Command shell(const std::string& script) {
  Command c;
  c.program = "/bin/sh";
  c.args = {"-c", script};
  c.env.set("PATH", "/usr/bin:/bin");
  return c;
}

}  // namespace qc::process::test
