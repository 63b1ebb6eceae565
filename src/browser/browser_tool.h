#pragma once
// Where the agent-browser tool and its daemons are: the program search (also used for node and
// npm), the socket folder with each session's pid and stream port files, and whether a session's
// daemon runs. Every function reads the environment afresh; nothing is cached.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::browser {

// A thread's browser session: "quorline-" and the thread id.
std::string session_name(std::string_view thread_id);

// The fixed lists the program search walks, after PATH and the home folder.
struct ProgramSearch {
  std::optional<std::string> path;  // PATH
  std::optional<std::string> home;  // HOME
  std::vector<std::string> system_dirs = {"/home/linuxbrew/.linuxbrew/bin", "/opt/homebrew/bin", "/usr/local/bin",
                                          "/usr/bin"};
  // The node version folders' parent under the home folder.
  std::string nvm_dir = ".nvm/versions/node";
  static ProgramSearch from_environment();
};

// The candidates in search order: PATH's folders, five folders under the home folder, the system
// folders, then each entry of the nvm folder (in listing order) with "bin". Only absolute folders
// count: an empty or relative PATH entry, and the home folders while HOME is unset or relative,
// would make the working folder (a cloned project) a source of programs.
std::vector<std::string> program_candidates(std::string_view name, const ProgramSearch& search);
// The first candidate that is a regular file (links followed) with an execute bit.
std::optional<std::string> find_agent_browser(std::string_view name, const ProgramSearch& search);
std::optional<std::string> find_agent_browser(std::string_view name = "agent-browser");

// The tool's socket folder: AGENT_BROWSER_SOCKET_DIR, else "agent-browser" in XDG_RUNTIME_DIR,
// else ".agent-browser" in HOME or the temporary folder; a namespace adds
// "namespaces/<namespace>/run". Unset and empty variables count alike.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::string browser_socket_dir(const EnvLookup& env);
std::string browser_socket_dir();

// A daemon's process id from its pid file's text (white space around it allowed): none unless it
// is a decimal 32-bit number of at least 1.
std::optional<std::int32_t> parse_pid_text(std::string_view text);
// A stream port from its port file's text: "+" allowed, 0 to 65535.
std::optional<std::uint16_t> parse_port_text(std::string_view text);

// A session file's text, when the folder and the file can be trusted: the folder belongs to this
// user and others cannot write to it, and the file is a regular file of this user (not a link).
// In a shared folder, another user's port file would otherwise decide where this user's clicks
// and keys go.
std::optional<std::string> read_session_file(const std::string& dir, const std::string& file_name);

// Whether a process of that id exists and may be signalled by this user (signal 0).
bool process_alive(std::int32_t pid);
bool browser_daemon_alive(const std::string& dir, const std::string& session);
bool browser_daemon_alive(const std::string& session);
// The session's stream port, when its file is trusted and valid.
std::optional<std::uint16_t> browser_stream_port(const std::string& dir, const std::string& session);

}  // namespace qc::browser
