#include "ui/settings/providers/provider_update.h"

#include <sys/stat.h>

#include <QtCore/QString>
#include <filesystem>
#include <future>
#include <mutex>

#include "agents/launch/agent_backends.h"

namespace qc::providers {

std::optional<UpdateCommand> provider_update_command(const ProviderInstance& instance, const process::Environment& env,
                                                     const agents::SecretsLoader& secrets) {
  auto agent = agents::agent_command(instance, env, secrets);
  if (!agent) return std::nullopt;
  UpdateCommand out;
  switch (instance.kind) {
    case Provider::Claude:
    case Provider::Jcode:
      out.command = std::move(agent->command);
      out.command.args = {"update"};
      out.label = instance.kind == Provider::Claude ? "claude update" : "jcode update";
      return out;
    case Provider::Pi: break;
  }
  // npm beside the resolved program (a node install's own bin folder), else the one on PATH.
  std::string npm = "npm";
  const std::filesystem::path folder = std::filesystem::path(agent->program).parent_path();
  if (!folder.empty()) {
    const std::string beside = (folder / "npm").string();
    struct stat st {};
    if (::stat(beside.c_str(), &st) == 0) npm = beside;
  }
  out.command.program = npm;
  out.command.args = {"install", "-g", "@earendil-works/pi-coding-agent@latest"};
  out.command.env = env;
  out.label = "npm install -g @earendil-works/pi-coding-agent";
  return out;
}

std::string update_failure_text(std::string_view stderr_text) {
  const QStringList lines = QString::fromUtf8(stderr_text.data(), qsizetype(stderr_text.size())).split(QLatin1Char('\n'));
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const QString trimmed = line->trimmed();
    if (!trimmed.isEmpty()) return trimmed.toStdString();
  }
  return "failed";
}

std::optional<std::string> run_provider_update(const process::Command& command) {
  auto err = std::make_shared<std::string>();
  auto lock = std::make_shared<std::mutex>();
  process::SpawnOptions options;
  options.stdin_mode = process::Stdio::Null;
  options.stdout_mode = process::Stdio::Null;
  options.stderr_mode = process::Stdio::Pipe;
  options.thread_prefix = "update";
  options.kill_on_drop = false;
  process::OutputHandlers handlers;
  handlers.on_stderr = [err, lock](std::string&& line) {
    const std::lock_guard<std::mutex> hold(*lock);
    err->append(line).push_back('\n');
  };
  // The exit is reported once standard error was read to its end.
  auto exited = std::make_shared<std::promise<process::ExitStatus>>();
  handlers.on_exit = [exited](const process::ExitStatus& status) { exited->set_value(status); };
  auto child = process::ChildProcess::spawn(command, options, std::move(handlers));
  if (!child) {
    // The system's reason, without our own context around it.
    const auto& chain = child.error().chain;
    return chain.empty() ? std::string("failed") : chain.back();
  }
  const process::ExitStatus status = exited->get_future().get();
  if (status.success()) return std::nullopt;
  const std::lock_guard<std::mutex> hold(*lock);
  return update_failure_text(*err);
}

}  // namespace qc::providers
