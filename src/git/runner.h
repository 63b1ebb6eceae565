#pragma once
// The one way the program runs git: an argument list (never a shell), "-C <folder>", standard
// input closed, and an environment in which git can neither prompt nor be pointed elsewhere.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "process/child_process.h"
#include "process/environment.h"

namespace qc::git {

// Time limits of the calls that talk to other machines or may run for long.
inline constexpr std::chrono::seconds kFetchLimit{120};
inline constexpr std::chrono::seconds kCloneLimit{900};
inline constexpr std::chrono::seconds kSubmoduleLimit{900};

struct RunOptions {
  // GIT_INDEX_FILE for this call only: the private index of a turn snapshot.
  std::optional<std::string> index_file;
  // A query the program makes by itself (status, facts, snapshots): a folder's own config must
  // not start programs then, so the fsmonitor and every hook are turned off, and it takes no
  // optional locks (git status refreshing the index).
  bool query = false;
  // Stopped (with its whole process group) when it runs longer; none waits for its end.
  std::optional<std::chrono::milliseconds> time_limit;
  // Bytes for standard input (then closed); none: standard input is the null device.
  std::optional<std::string> input;
};

// The environment every git (and forge tool) call gets: this process's own, without the
// variables that would override "-C", with the terminal prompt off and ssh in batch mode (a
// GIT_SSH_COMMAND of the user's is kept).
process::Environment git_environment(const std::optional<std::string>& index_file = std::nullopt);

// "git -C <dir> <args...>". Ok: standard output with invalid UTF-8 replaced, untrimmed. Err:
// standard error, decoded the same way and trimmed; when git cannot start, the system's text
// followed by " (os error N)".
Result<std::string> run(const std::string& dir, const std::vector<std::string>& args, const RunOptions& options = {});

// The same, with standard output as git wrote it (paths that are not UTF-8 stay intact).
Result<std::string> run_bytes(const std::string& dir, const std::vector<std::string>& args,
                              const RunOptions& options = {});

// `run` with GIT_INDEX_FILE set to `index_path`.
Result<std::string> run_git_with_index(const std::string& dir, const std::string& index_path,
                                       const std::vector<std::string>& args);

// Any program run the same careful way (standard input closed, both outputs captured).
struct ProgramOutput {
  process::ExitStatus status;
  std::string out;  // as written
  std::string err;  // decoded lines joined by line feeds
  bool timed_out = false;
};
Result<ProgramOutput> run_program(const std::string& program, const std::vector<std::string>& args,
                                  const process::Environment& env,
                                  std::optional<std::chrono::milliseconds> time_limit = std::nullopt);

// The same with a working folder (for tools that find their repository from it).
Result<ProgramOutput> run_program_in(const std::filesystem::path& cwd, const std::string& program,
                                     const std::vector<std::string>& args, const process::Environment& env,
                                     std::optional<std::chrono::milliseconds> time_limit = std::nullopt,
                                     std::optional<std::string> input = std::nullopt);

// The text for a start failure of a program: "<system text> (os error N)".
std::string os_error_text(int error_number);

// What is left of a failure from ChildProcess::spawn, as os_error_text.
std::string start_failure_text(const Failure& failure);

}  // namespace qc::git
