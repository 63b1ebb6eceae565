#pragma once
// The panel's commands to the tool: one process per command on a "browser-command" thread, its
// JSON reply judged, a failure sent to the panel as its error text; the viewport command; and
// closing a deleted thread's session.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "process/child_process.h"

namespace qc::browser {

class BrowserSession;

// What a finished command left.
struct CommandReply {
  process::ExitStatus status;
  std::string output;  // standard output, as written
  std::string errors;  // standard error, decoded
};

// The failure text of a reply, or none when it succeeded: the reply's "success" decides when it
// is a boolean, else the exit status; the message is the reply's "error" text, else standard
// error, else "agent-browser exited with <status>".
std::optional<std::string> judge_reply(const CommandReply& reply);
// "exit status: 1", "signal: 9 (SIGKILL)", with " (core dumped)" when a core was written.
std::string exit_status_text(const process::ExitStatus& status);
// The text of a command that could not be run: "failed to run agent-browser: <reason> (os error N)".
std::string run_failure_text(const Failure& failure);

// "--session", the session, the arguments, "--json".
std::vector<std::string> command_arguments(const std::string& session, const std::vector<std::string>& args);
// "set", "viewport", the width, the height, the scale with two decimals.
std::vector<std::string> viewport_arguments(std::uint32_t width, std::uint32_t height, float scale);

// Runs the tool for the panel and returns at once. Without a tool the panel hears NotInstalled.
// The command and the daemon's "launch" that precedes it are noted first, so their echoes on the
// stream do not light the agent's light.
void run_agent_browser(BrowserSession& session, const char* action, std::vector<std::string> args);
void set_browser_viewport(BrowserSession& session, std::uint32_t width, std::uint32_t height, float scale);

// The address in a "get url" reply ({"success":true,"data":{"url":…}}), or none.
std::optional<std::string> reply_address(const CommandReply& reply);
// Asks the tool for the page's address, which the stream names only when the page moves: the
// answer reaches the panel as PageAddress; a failure says nothing.
void ask_page_address(BrowserSession& session);

// Closes the session's daemon when one runs (blocking; nothing runs when none does).
void close_browser_session(const std::string& session);

}  // namespace qc::browser
