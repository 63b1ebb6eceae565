// The installed version of an agent program, from its "--version" output.
#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <mutex>

#include "agents/launch/agent_backends.h"
#include "catalog/probe.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::catalog {

namespace {

// Program output splits at ASCII white space; a byte of a longer character never does.
bool is_ascii_space(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x80 && text::is_white_space(b);
}

bool is_number_part(std::string_view part) {
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  if (part.empty()) return false;
  std::uint64_t n = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
  return error == std::errc() && end == part.data() + part.size();
}

bool is_version_word(std::string_view word) {
  if (word.find('.') == std::string_view::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = word.find('.', start);
    if (!is_number_part(word.substr(start, dot == std::string_view::npos ? dot : dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::optional<std::string> parse_version_text(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_ascii_space(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !is_ascii_space(text[end])) ++end;
    std::string_view word = text.substr(i, end - i);
    i = end;
    while (!word.empty() && word.front() == 'v') word.remove_prefix(1);
    if (is_version_word(word)) return std::string(word);
  }
  return std::nullopt;
}

std::optional<std::string> probe_version(const process::Command& base, std::chrono::milliseconds limit,
                                         const std::atomic<bool>* cancelled) {
  process::Command command = base;
  command.args = {"--version"};
  command.cwd.clear();  // the workbench's own folder
  struct Collected {
    std::mutex mutex;
    std::condition_variable done_changed;
    std::string output;
    std::string errors;
    bool done = false;
  };
  auto collected = std::make_shared<Collected>();
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.stdout_output = process::OutputMode::Chunks;
  options.thread_prefix = "version";
  process::OutputHandlers handlers;
  handlers.on_stdout = [collected](std::string&& chunk) {
    std::lock_guard lock(collected->mutex);
    collected->output += chunk;
    return true;
  };
  // Some versions of Pi print their version on standard error; it is read when standard output
  // names none.
  handlers.on_stderr = [collected](std::string&& line) {
    std::lock_guard lock(collected->mutex);
    if (collected->errors.size() < 4096) collected->errors += line + "\n";
  };
  handlers.on_exit = [collected](const process::ExitStatus&) {
    std::lock_guard lock(collected->mutex);
    collected->done = true;
    collected->done_changed.notify_all();
  };
  auto child = process::ChildProcess::spawn(command, options, std::move(handlers));
  if (!child) return std::nullopt;
  std::unique_lock lock(collected->mutex);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!collected->done && std::chrono::steady_clock::now() < deadline && !(cancelled && cancelled->load()))
    collected->done_changed.wait_until(
        lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)),
        [&] { return collected->done; });
  if (!collected->done) {
    lock.unlock();
    (*child)->kill();
    return std::nullopt;
  }
  if (auto version = parse_version_text(text::utf8_lossy(collected->output))) return version;
  return parse_version_text(collected->errors);
}

std::optional<std::string> probe_instance_version(const ProviderInstance& instance, const ProbeContext& context) {
  auto command = agents::agent_command(instance, context.env, context.secrets);
  if (!command) return std::nullopt;
  return probe_version(command->command, context.limits.version, context.cancelled.get());
}

ProbeReport run_probe(const ProbeRequest& request, const ProbeContext& context) {
  ProbeReport report{ProbeStatus::missing(), std::nullopt};
  switch (request.instance.kind) {
    case Provider::Claude: report.outcome = probe_claude(request.instance, context); break;
    case Provider::Pi: report.outcome = probe_pi(request.instance, context); break;
    case Provider::Jcode: report.outcome = probe_jcode(request.instance, context); break;
  }
  if (request.check_updates && context.latest_release)
    report.latest_version = context.latest_release(request.instance.kind);
  return report;
}

}  // namespace qc::catalog
