#include "catalog/probe_process.h"

#include <algorithm>
#include <cstring>

#include "agents/launch/agent_backends.h"
#include "text/white_space.h"

namespace qc::catalog::detail {

void ValueChannel::push(json::Value value) {
  std::lock_guard lock(mutex_);
  values_.push_back(std::move(value));
  changed_.notify_all();
}

void ValueChannel::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void ValueChannel::stop_listening() {
  std::lock_guard lock(mutex_);
  listening_ = false;
}

bool ValueChannel::listening() const {
  std::lock_guard lock(mutex_);
  return listening_;
}

std::optional<json::Value> ValueChannel::pop_until(Clock::time_point deadline, const std::atomic<bool>* cancelled) {
  std::unique_lock lock(mutex_);
  // In slices, so that a cancel is seen within a tenth of a second.
  while (values_.empty() && !closed_ && Clock::now() < deadline) {
    if (cancelled && cancelled->load()) return std::nullopt;
    changed_.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(100)),
                        [&] { return !values_.empty() || closed_; });
  }
  if (values_.empty()) return std::nullopt;
  json::Value value = std::move(values_.front());
  values_.pop_front();
  return value;
}

bool ValueChannel::wait_closed(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return changed_.wait_until(lock, deadline, [&] { return closed_; });
}

ProbeProcess::~ProbeProcess() {
  if (channel) channel->stop_listening();
}

void ProbeProcess::finish() {
  if (channel) channel->stop_listening();
  if (!child) return;
  child->close_stdin();
  child->kill();
  // SIGKILL ends it at once; the bound only guards against a process stuck in the kernel.
  child->wait_for(std::chrono::seconds(5));
}

std::variant<ProbeProcess, ProbeStatus> start_probe_process(const ProviderInstance& instance,
                                                            const ProbeContext& context, std::vector<std::string> args,
                                                            bool keep_stderr, LineFilter filter) {
  auto command = agents::agent_command(instance, context.env, context.secrets);
  if (!command) return ProbeStatus::missing();
  command->command.args = std::move(args);
  std::string cwd = "/tmp";
  if (auto tmp = context.env.get("TMPDIR"); tmp && !tmp->empty()) cwd = *tmp;
  command->command.cwd = cwd;

  ProbeProcess probe;
  probe.program = command->program;
  probe.channel = std::make_shared<ValueChannel>();
  if (keep_stderr) probe.stderr_tail = std::make_shared<StderrTail>();

  process::SpawnOptions options;
  options.stderr_mode = keep_stderr ? process::Stdio::Pipe : process::Stdio::Null;
  options.thread_prefix = "probe";
  process::OutputHandlers handlers;
  handlers.on_stdout = [channel = probe.channel, filter = std::move(filter)](std::string&& line) {
    if (!channel->listening()) return false;
    // Agents write one object per line; a repeated key keeps its last value, as elsewhere.
    auto parsed = json::read(line, {.duplicates = json::Duplicates::last_wins});
    if (!parsed) return true;
    auto [value, more] = filter(std::move(*parsed.value));
    if (value) channel->push(std::move(*value));
    if (!more) channel->close();
    return more;
  };
  if (keep_stderr) {
    handlers.on_stderr = [tail = probe.stderr_tail](std::string&& line) {
      if (text::trim(line).empty()) return;
      std::lock_guard lock(tail->mutex);
      tail->line = std::move(line);
    };
  }
  handlers.on_exit = [channel = probe.channel](const process::ExitStatus&) { channel->close(); };
  auto child = process::ChildProcess::spawn(command->command, options, std::move(handlers));
  if (!child) {
    const auto& chain = child.error().chain;
    return ProbeStatus::failed(chain.empty() ? child.error().text() : chain.back());
  }
  probe.child = std::move(*child);
  return probe;
}

ProbeStatus write_failure() { return ProbeStatus::failed(std::strerror(EPIPE)); }

}  // namespace qc::catalog::detail
