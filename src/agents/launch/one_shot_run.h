#pragma once
// One non-interactive run of an agent program for a short text (titles, branch names, commit
// and pull-request texts): no tools, no saved conversation, the prompt on standard input.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_program.h"
#include "core/reasoning_level.h"
#include "store/settings_lists.h"

namespace qc::agents {

// The words after the program, without the prompt; none for jcode, which has no one-shot mode.
// Claude: -p --output-format text --no-session-persistence --tools "" --strict-mcp-config
// --model M [--effort L for low and above]. Pi: -p --no-session --no-tools
// [--provider P --model M when M holds a "/"] [--thinking L].
std::optional<std::vector<std::string>> one_shot_program_args(Provider kind, std::string_view model,
                                                              std::optional<ReasoningLevel> level);

// Runs the instance's program once in $TMPDIR (else /tmp) with the prompt written to its standard
// input, standard error discarded, and returns its standard output (invalid UTF-8 replaced) when
// it exited with code 0. Blocks until the program ends: never call it on the UI thread.
std::optional<std::string> run_one_shot(const ProviderInstance& instance, std::string_view model,
                                        std::optional<ReasoningLevel> level, std::string_view prompt,
                                        const process::Environment& env = process::Environment::current(),
                                        const SecretsLoader& secrets = {},
                                        std::optional<std::chrono::milliseconds> time_limit = std::nullopt);

}  // namespace qc::agents
