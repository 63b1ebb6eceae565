#include "agents/launch/one_shot_run.h"

#include "agents/launch/agent_backends.h"
#include "process/run_capture.h"
#include "text/utf8.h"

namespace qc::agents {

std::optional<std::vector<std::string>> one_shot_program_args(Provider kind, std::string_view model,
                                                              std::optional<ReasoningLevel> level) {
  return backend(kind).one_shot_arguments(model, level);
}

std::optional<std::string> run_one_shot(const ProviderInstance& instance, std::string_view model,
                                        std::optional<ReasoningLevel> level, std::string_view prompt,
                                        const process::Environment& env, const SecretsLoader& secrets,
                                        std::optional<std::chrono::milliseconds> time_limit) {
  auto args = one_shot_program_args(instance.kind, model, level);
  if (!args) return std::nullopt;
  auto command = agent_command(instance, env, secrets);
  if (!command) return std::nullopt;
  command->command.args = std::move(*args);
  // The prompt goes through standard input: on the command line it would be readable by every
  // user of the machine and a long one would exceed the kernel's limit for one argument.
  std::string cwd = "/tmp";
  if (auto tmp = env.get("TMPDIR"); tmp && !tmp->empty()) cwd = *tmp;
  command->command.cwd = cwd;
  auto result = process::run_capture(command->command, std::string(prompt), "one-shot", time_limit);
  if (!result || !result->status.success()) return std::nullopt;
  return text::sanitize_utf8(std::move(result->output));
}

}  // namespace qc::agents
