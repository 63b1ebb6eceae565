#include "agents/jcode/jcode_cancel.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "agents/core/agent_program.h"
#include "agents/core/launch_args.h"
#include "agents/jcode/jcode_backend.h"
#include "agents/jcode/jcode_requests.h"

namespace qc::jcode {

bool cancel_exchange(MessageSink& to_program, LineSource& from_program, std::string_view session_id) {
  for (const json::Value& request : cancel_client_requests(session_id)) send_json_line(to_program, request);
  while (auto line = from_program.read_line()) {
    auto parsed = json::read(*line, json::ReadOptions{json::Duplicates::last_wins});
    if (!parsed || !parsed.value->is_object()) continue;
    const json::Value& value = *parsed.value;
    auto reply = value.find("reply_to");
    if (reply != value.end() && reply->is_number_unsigned() && reply->get<std::uint64_t>() == kCancelRequestId) {
      auto ev = value.find("ev");
      return !(ev != value.end() && ev->is_string() && ev->get_ref<const std::string&>() == "error");
    }
  }
  return false;
}

namespace {

// Lines handed over by the child's reader thread.
struct LineQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;
  bool ended = false;
};

class ChildStdin : public MessageSink {
 public:
  explicit ChildStdin(process::ChildProcess& child) : child_(child) {}
  bool send(std::string message) override { return child_.write_line(std::move(message)); }

 private:
  process::ChildProcess& child_;
};

// Reads the queue; at the watchdog's time it sends SIGTERM, and after the grace period it
// reports the end of input, so the exchange is bounded.
class WatchedLines : public LineSource {
 public:
  WatchedLines(std::shared_ptr<LineQueue> queue, process::ChildProcess& child, std::chrono::milliseconds watchdog,
               std::chrono::milliseconds grace)
      : queue_(std::move(queue)), child_(child), term_at_(std::chrono::steady_clock::now() + watchdog), grace_(grace) {}

  std::optional<std::string> read_line() override {
    std::unique_lock lock(queue_->mutex);
    for (;;) {
      if (!queue_->lines.empty()) {
        std::string line = std::move(queue_->lines.front());
        queue_->lines.pop_front();
        return line;
      }
      if (queue_->ended) return std::nullopt;
      const auto deadline = terminated_ ? give_up_at_ : term_at_;
      if (queue_->changed.wait_until(lock, deadline) == std::cv_status::timeout &&
          std::chrono::steady_clock::now() >= deadline) {
        if (terminated_) return std::nullopt;
        terminated_ = true;
        give_up_at_ = std::chrono::steady_clock::now() + grace_;
        lock.unlock();
        child_.signal(SIGTERM);
        lock.lock();
      }
    }
  }

 private:
  std::shared_ptr<LineQueue> queue_;
  process::ChildProcess& child_;
  std::chrono::steady_clock::time_point term_at_;
  std::chrono::steady_clock::time_point give_up_at_{};
  std::chrono::milliseconds grace_;
  bool terminated_ = false;
};

}  // namespace

bool jcode_cancel_session(process::Command command, std::string_view session_id, std::chrono::milliseconds watchdog,
                          std::chrono::milliseconds grace) {
  append_api_arguments(command.args);
  command.cwd.clear();

  auto queue = std::make_shared<LineQueue>();
  process::SpawnOptions options;
  options.stderr_mode = process::Stdio::Null;
  options.thread_prefix = "swarm-stop";
  process::OutputHandlers handlers;
  handlers.on_stdout = [queue](std::string&& line) {
    std::lock_guard lock(queue->mutex);
    queue->lines.push_back(std::move(line));
    queue->changed.notify_all();
    return true;
  };
  handlers.on_exit = [queue](const process::ExitStatus&) {
    std::lock_guard lock(queue->mutex);
    queue->ended = true;
    queue->changed.notify_all();
  };
  auto spawned = process::ChildProcess::spawn(command, options, std::move(handlers));
  if (!spawned) return false;
  process::ChildProcess& child = **spawned;

  ChildStdin to_program(child);
  WatchedLines from_program(queue, child, watchdog, grace);
  const bool cancelled = cancel_exchange(to_program, from_program, session_id);

  child.close_stdin();
  child.kill();
  child.wait();
  return cancelled;
}

bool jcode_cancel_session(const ProviderInstance& instance, std::string_view session_id,
                          const process::Environment& env) {
  auto command = agents::agent_command(backend(), instance, env);
  if (!command) return false;
  command->command.args = agents::split_launch_args(instance.args);
  return jcode_cancel_session(std::move(command->command), session_id);
}

}  // namespace qc::jcode
