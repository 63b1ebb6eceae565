#include "browser/browser_command.h"

#include <string.h>

#include <chrono>
#include <cstdio>

#include "browser/browser_stream.h"
#include "browser/browser_tool.h"
#include "jobs/jobs.h"
#include "json/json.h"
#include "process/run_capture.h"
#include "text/white_space.h"

namespace qc::browser {

std::string exit_status_text(const process::ExitStatus& status) {
  if (status.code) return "exit status: " + std::to_string(*status.code);
  if (status.signal) {
    std::string text = "signal: " + std::to_string(*status.signal);
    if (const char* name = ::sigabbrev_np(*status.signal)) text += std::string(" (SIG") + name + ")";
    if (status.core_dumped) text += " (core dumped)";
    return text;
  }
  return "exit status: unknown";
}

std::string run_failure_text(const Failure& failure) {
  const std::string reason = failure.chain.empty() ? std::string() : failure.chain.back();
  return "failed to run agent-browser: " + reason + " (os error " + std::to_string(failure.os_error) + ")";
}

std::optional<std::string> judge_reply(const CommandReply& reply) {
  json::ReadOptions options;
  options.duplicates = json::Duplicates::last_wins;
  options.max_depth = 128;
  const json::ReadResult read = json::read(reply.output, options);
  bool success = reply.status.success();
  const json::Value* error = nullptr;
  if (read) {
    if (read.value->is_object()) {
      if (auto it = read.value->find("success"); it != read.value->end() && it->is_boolean()) success = it->get<bool>();
      if (auto it = read.value->find("error"); it != read.value->end() && it->is_string()) error = &*it;
    }
  }
  if (success) return std::nullopt;
  if (error) return error->get<std::string>();
  const std::string_view errors = text::trim(reply.errors);
  if (!errors.empty()) return std::string(errors);
  return "agent-browser exited with " + exit_status_text(reply.status);
}

std::vector<std::string> command_arguments(const std::string& session, const std::vector<std::string>& args) {
  std::vector<std::string> out{"--session", session};
  out.insert(out.end(), args.begin(), args.end());
  out.emplace_back("--json");
  return out;
}

std::vector<std::string> viewport_arguments(std::uint32_t width, std::uint32_t height, float scale) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", double(scale));
  return {"set", "viewport", std::to_string(width), std::to_string(height), text};
}

void run_agent_browser(BrowserSession& session, const char* action, std::vector<std::string> args) {
  if (!session.tool()) {
    session.events()->send({BrowserEvent::Kind::NotInstalled, false, {}});
    return;
  }
  // Every run of the tool first makes sure its browser is up, which the stream shows as a
  // "launch" command of its own.
  const auto now = std::chrono::steady_clock::now();
  session.shared()->pending_commands.add("launch", now);
  session.shared()->pending_commands.add(action, now);
  process::Command command;
  command.program = *session.tool();
  command.args = command_arguments(session.session(), args);
  command.env = process::Environment::current();
  if (!session.jobs()) return;
  session.jobs()->run_long("browser-command", [command = std::move(command), events = session.events()] {
    auto ran = process::run_capture(command, std::nullopt, "browser-cmd", std::nullopt, true);
    std::optional<std::string> failure;
    if (!ran)
      failure = run_failure_text(ran.error());
    else
      failure = judge_reply({ran->status, std::move(ran->output), std::move(ran->errors)});
    if (failure) events->send({BrowserEvent::Kind::CommandFailed, false, std::move(*failure)});
  });
}

void set_browser_viewport(BrowserSession& session, std::uint32_t width, std::uint32_t height, float scale) {
  run_agent_browser(session, "viewport", viewport_arguments(width, height, scale));
}

std::optional<std::string> reply_address(const CommandReply& reply) {
  if (judge_reply(reply)) return std::nullopt;
  json::ReadOptions options;
  options.duplicates = json::Duplicates::last_wins;
  options.max_depth = 128;
  const json::ReadResult read = json::read(reply.output, options);
  if (!read || !read.value->is_object()) return std::nullopt;
  const auto data = read.value->find("data");
  if (data == read.value->end() || !data->is_object()) return std::nullopt;
  const auto url = data->find("url");
  if (url == data->end() || !url->is_string() || url->get_ref<const std::string&>().empty()) return std::nullopt;
  return url->get<std::string>();
}

void ask_page_address(BrowserSession& session) {
  if (!session.tool() || !session.jobs()) return;
  const auto now = std::chrono::steady_clock::now();
  session.shared()->pending_commands.add("launch", now);
  session.shared()->pending_commands.add("url", now);
  process::Command command;
  command.program = *session.tool();
  command.args = command_arguments(session.session(), {"get", "url"});
  command.env = process::Environment::current();
  session.jobs()->run_long("browser-command", [command = std::move(command), events = session.events()] {
    auto ran = process::run_capture(command, std::nullopt, "browser-cmd", std::nullopt, true);
    if (!ran) return;
    if (auto url = reply_address({ran->status, std::move(ran->output), std::move(ran->errors)}))
      events->send({BrowserEvent::Kind::PageAddress, false, std::move(*url)});
  });
}

void close_browser_session(const std::string& session) {
  if (!browser_daemon_alive(session)) return;
  const auto tool = find_agent_browser("agent-browser");
  if (!tool) return;
  process::Command command;
  command.program = *tool;
  command.args = {"--session", session, "close"};
  command.env = process::Environment::current();
  (void)process::run_capture(command, std::nullopt, "browser-close");
}

}  // namespace qc::browser
