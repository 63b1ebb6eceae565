#include "agents/launch/one_shot_run.h"

#include <sys/stat.h>

#include "process/run_capture.h"
#include "text/utf8.h"

namespace qc::agents {

std::optional<std::vector<std::string>> one_shot_program_args(Provider kind, std::string_view model,
                                                              std::optional<ReasoningLevel> level) {
  std::vector<std::string> args;
  switch (kind) {
    case Provider::Claude:
      args = {"-p", "--output-format",     "text",    "--no-session-persistence", "--tools",
              "",   "--strict-mcp-config", "--model", std::string(model)};
      if (level && *level >= ReasoningLevel::Low) {
        args.emplace_back("--effort");
        args.emplace_back(wire_name(*level));
      }
      return args;
    case Provider::Pi: {
      args = {"-p", "--no-session", "--no-tools"};
      const auto slash = model.find('/');
      if (slash != std::string_view::npos) {
        args.emplace_back("--provider");
        args.emplace_back(model.substr(0, slash));
        args.emplace_back("--model");
        args.emplace_back(model.substr(slash + 1));
      }
      if (level) {
        args.emplace_back("--thinking");
        args.emplace_back(wire_name(*level));
      }
      return args;
    }
    case Provider::Jcode: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> run_one_shot(const ProviderInstance& instance, std::string_view model,
                                        std::optional<ReasoningLevel> level, std::string_view prompt,
                                        const process::Environment& env, const SecretsLoader& secrets) {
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
  auto result = process::run_capture(command->command, std::string(prompt), "one-shot");
  if (!result || !result->status.success()) return std::nullopt;
  return text::sanitize_utf8(std::move(result->output));
}

}  // namespace qc::agents
