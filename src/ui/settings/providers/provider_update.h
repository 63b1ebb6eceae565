#pragma once
// Updating an instance's agent program: Claude Rido and jcode run their own "update" with the
// launch's environment; Pi is installed again by npm (the one beside its program when there is
// one). The run blocks until the program ends: it belongs on a long job.
#include <optional>
#include <string>
#include <string_view>

#include "agents/core/agent_program.h"
#include "process/child_process.h"

namespace qc::providers {

struct UpdateCommand {
  process::Command command;
  std::string label;  // what the notices name: "claude update"
};

// None when the instance's program cannot be found (a Pi update too needs it: its npm is looked
// for beside it).
std::optional<UpdateCommand> provider_update_command(const ProviderInstance& instance, const process::Environment& env,
                                                     const agents::SecretsLoader& secrets = {});

// Runs the command with standard input from the null device and standard error read: none when
// it exited with 0, else why it failed (the last line of standard error with text, "failed"
// without one, or why it could not start).
std::optional<std::string> run_provider_update(const process::Command& command);

// The last line of `stderr_text` that holds more than white space, trimmed; "failed" for none.
std::string update_failure_text(std::string_view stderr_text);

}  // namespace qc::providers
