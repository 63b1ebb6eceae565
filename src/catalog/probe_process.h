#pragma once
// The short-lived child of a probe: its output lines handed over as JSON values, with a deadline.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "catalog/probe.h"
#include "json/json.h"

namespace qc::catalog::detail {

// From the reader thread to the probe job. The job stops listening when it is done; the reader
// then stops reading.
class ValueChannel {
 public:
  using Clock = std::chrono::steady_clock;

  void push(json::Value value);
  void close();           // the program's output ended
  void stop_listening();  // the job is done
  bool listening() const;
  // The next value; none when the deadline passed, the output ended with nothing left or the
  // probe was cancelled.
  std::optional<json::Value> pop_until(Clock::time_point deadline, const std::atomic<bool>* cancelled = nullptr);
  // Waits until the output ended, at most until the deadline.
  bool wait_closed(Clock::time_point deadline);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<json::Value> values_;
  bool closed_ = false;
  bool listening_ = true;
};

// The last line of standard error that is not blank, as it was.
struct StderrTail {
  std::mutex mutex;
  std::string line;
};

struct ProbeProcess {
  std::unique_ptr<process::ChildProcess> child;
  std::shared_ptr<ValueChannel> channel;
  std::shared_ptr<StderrTail> stderr_tail;  // when standard error is piped
  std::string program;

  ProbeProcess() = default;
  ProbeProcess(ProbeProcess&&) = default;
  ProbeProcess& operator=(ProbeProcess&&) = default;
  ~ProbeProcess();
  // Closes standard input, kills the program and waits (bounded) for it.
  void finish();
};

// Decides what of one output line goes to the job: the value to send, or none to skip it. The
// second member says whether the reader goes on reading afterwards.
using LineFilter = std::function<std::pair<std::optional<json::Value>, bool>(json::Value&&)>;

// The instance's program with `args`, in $TMPDIR (else /tmp), standard input and output piped,
// standard error piped when `keep_stderr`. Missing program: Missing; start failure: Failed.
std::variant<ProbeProcess, ProbeStatus> start_probe_process(const ProviderInstance& instance,
                                                            const ProbeContext& context, std::vector<std::string> args,
                                                            bool keep_stderr, LineFilter filter);

// Failed with the system's text for a request that could not be written.
ProbeStatus write_failure();

}  // namespace qc::catalog::detail
