#include "git/runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <cstring>

#include "process/child_process.h"
#include "process/run_capture.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace qc::git {

namespace {

// Variables that would send git to another repository, work tree or index than "-C" names.
constexpr const char* kLocationVariables[] = {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_COMMON_DIR"};

using Captured = ProgramOutput;

// Adds one setting for this call through GIT_CONFIG_COUNT (after any the caller's environment
// has): a name may hold "=", at which "-c" would split it.
void add_setting(process::Environment& env, const std::string& name, const std::string& value) {
  long count = 0;
  if (auto given = env.get("GIT_CONFIG_COUNT")) count = std::max(0L, std::strtol(given->c_str(), nullptr, 10));
  env.set("GIT_CONFIG_KEY_" + std::to_string(count), name);
  env.set("GIT_CONFIG_VALUE_" + std::to_string(count), value);
  env.set("GIT_CONFIG_COUNT", std::to_string(count + 1));
}

// The programs the repository's configuration names for its files (clean, smudge and process
// filters, textconv), turned off: a query the program makes by itself runs none of them. Their
// names are read first (reading configuration runs nothing). External diffs are turned off by
// the diff commands' own flag, as an empty one would be run.
void turn_off_configured_programs(const std::string& dir, process::Environment& env) {
  auto names = run_program_in({}, "git", {"--no-optional-locks", "-C", dir, "config", "-z", "--name-only",
                                          "--get-regexp", "^(filter|diff)\\."},
                              env, std::chrono::seconds(10));
  if (!names || !names->status.success()) return;
  const std::string& out = names->out;
  std::set<std::string> done;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\0', at);
    if (end == std::string::npos) end = out.size();
    const std::string name = out.substr(at, end - at);
    at = end + 1;
    const auto first = name.find('.'), last = name.rfind('.');
    if (first == std::string::npos || last == first) continue;
    const std::string section = name.substr(0, first), key = name.substr(last + 1);
    const bool program = (section == "filter" && (key == "clean" || key == "smudge" || key == "process")) ||
                         (section == "diff" && key == "textconv");
    if (!program || !done.insert(name).second) continue;
    add_setting(env, name, "");  // git runs no filter or textconv whose command is empty
    const std::string required = name.substr(0, last) + ".required";
    if (section == "filter" && done.insert(required).second) add_setting(env, required, "false");
  }
}

Result<Captured> capture(const std::string& dir, const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> full;
  auto env = git_environment(options.index_file);
  if (options.query) {
    // Asked in the background, it must not take the repository's locks (and race the user's own
    // git) nor run a program the repository configures: a hook, the file system monitor, a
    // filter or a diff driver. Those run only for what the user asked git to do.
    full.insert(full.end(), {"--no-optional-locks", "-c", "core.fsmonitor=false", "-c", "core.hooksPath=/dev/null"});
    env.unset("GIT_EXTERNAL_DIFF");
    turn_off_configured_programs(dir, env);
  }
  full.push_back("-C");
  full.push_back(dir);
  full.insert(full.end(), args.begin(), args.end());
  const std::size_t command = full.size() - args.size();
  if (options.query && !args.empty() && (args[0] == "diff" || args[0] == "log" || args[0] == "show"))
    full.insert(full.begin() + static_cast<std::ptrdiff_t>(command) + 1, {"--no-ext-diff", "--no-textconv"});
  return run_program_in({}, "git", full, env, options.time_limit, options.input);
}

}  // namespace

Result<ProgramOutput> run_program(const std::string& program, const std::vector<std::string>& args,
                                  const process::Environment& env,
                                  std::optional<std::chrono::milliseconds> time_limit) {
  return run_program_in({}, program, args, env, time_limit);
}

Result<ProgramOutput> run_program_in(const std::filesystem::path& cwd, const std::string& program,
                                     const std::vector<std::string>& args, const process::Environment& env,
                                     std::optional<std::chrono::milliseconds> time_limit,
                                     std::optional<std::string> input) {
  process::Command command;
  command.cwd = cwd.string();
  command.program = program;
  command.args = args;
  command.env = env;

  process::SpawnOptions spawn;
  spawn.stderr_mode = process::Stdio::Pipe;
  spawn.thread_prefix = "git";
  // git and the forge clients only ever run behind the window's back.
  spawn.nice_increment = 5;
  auto run = process::run_to_end(command, std::move(input), spawn, time_limit);
  if (!run) return Failure(start_failure_text(run.error()));
  return ProgramOutput{run->status, std::move(run->output), std::move(run->errors), run->timed_out};
}

namespace {

Result<std::string> finish(Result<Captured> captured, const RunOptions& options, bool decode) {
  if (!captured) return captured.error();
  if (captured->timed_out) {
    return Failure(process::stopped_after_text("git", *options.time_limit));
  }
  if (!captured->status.success()) {
    return Failure(std::string(text::trim(text::sanitize_utf8(std::move(captured->err)))));
  }
  if (decode) return text::sanitize_utf8(std::move(captured->out));
  return std::move(captured->out);
}

}  // namespace

process::Environment git_environment(const std::optional<std::string>& index_file) {
  auto env = process::Environment::current();
  for (const char* name : kLocationVariables) env.unset(name);
  if (index_file) env.set("GIT_INDEX_FILE", *index_file);
  env.set("GIT_TERMINAL_PROMPT", "0");
  if (!env.contains("GIT_SSH_COMMAND")) env.set("GIT_SSH_COMMAND", "ssh -o BatchMode=yes");
  return env;
}

Result<std::string> run(const std::string& dir, const std::vector<std::string>& args, const RunOptions& options) {
  return finish(capture(dir, args, options), options, true);
}

Result<std::string> run_bytes(const std::string& dir, const std::vector<std::string>& args, const RunOptions& options) {
  return finish(capture(dir, args, options), options, false);
}

Result<std::string> run_git_with_index(const std::string& dir, const std::string& index_path,
                                       const std::vector<std::string>& args) {
  RunOptions options;
  options.index_file = index_path;
  options.query = true;
  return run(dir, args, options);
}

std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")";
}

std::string start_failure_text(const Failure& failure) {
  // The spawner gives the system's text as the last link; find the number behind it.
  const std::string cause = failure.chain.empty() ? std::string() : failure.chain.back();
  for (int e = 1; e < 134; ++e) {
    if (cause == std::strerror(e)) return os_error_text(e);
  }
  return cause.empty() ? failure.text() : cause;
}

}  // namespace qc::git
