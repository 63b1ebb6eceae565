#pragma once
// A test peer run as a child process: each line of its standard output goes to the test's
// handler (on a reader thread), its standard error is kept for the test's failure messages, and
// lines can be written to its standard input.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "process/child_process.h"

namespace qc::test {

// `program` with `args`, PATH as small as a peer needs; the caller adds what else it needs.
inline process::Command peer_command(std::string program, std::vector<std::string> args) {
  process::Command c;
  c.program = std::move(program);
  c.args = std::move(args);
  c.env.set("PATH", "/usr/bin:/bin");
  return c;
}

class LineChild {
 public:
  // No process when it fails to start: `errors()` is then empty and writes go nowhere.
  LineChild(const process::Command& command, std::string thread_prefix, std::function<void(std::string&&)> on_line) {
    process::OutputHandlers h;
    h.on_stdout = [on_line = std::move(on_line)](std::string&& line) {
      on_line(std::move(line));
      return true;
    };
    h.on_stderr = [e = errors_](std::string&& line) {
      std::lock_guard lock(e->mu);
      e->text += line + "\n";
    };
    process::SpawnOptions options;
    options.thread_prefix = std::move(thread_prefix);
    if (auto child = process::ChildProcess::spawn(command, options, std::move(h))) child_ = std::move(*child);
  }

  void write_line(const std::string& line) {
    if (child_) child_->write_line(line);
  }
  std::string errors() const {
    std::lock_guard lock(errors_->mu);
    return errors_->text;
  }
  // Gone at once; what it wrote to standard error stays.
  void kill() { child_.reset(); }

 private:
  struct Errors {
    std::mutex mu;
    std::string text;
  };
  std::shared_ptr<Errors> errors_ = std::make_shared<Errors>();
  std::unique_ptr<process::ChildProcess> child_;
};

}  // namespace qc::test
