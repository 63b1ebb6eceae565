#pragma once
// One model of one provider instance, and one slash command of an agent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/provider.h"
#include "core/reasoning_level.h"

namespace qc::catalog {

struct ModelEntry {
  std::optional<std::uint64_t> context_window;  // tokens, when the agent reports it
  std::string instance;                         // id of the provider instance
  std::string id;                               // what the agent takes on its command line
  std::string resolved;                         // the full id behind an alias; `id` when unknown
  std::string display_name;
  std::string description;
  std::vector<ReasoningLevel> efforts;  // the levels it accepts, in the agent's order
  bool legacy = false;                  // a pinned full Claude version ("claude-…")
  bool fast_mode = false;
  bool auto_mode = false;
  Provider kind = Provider::Claude;

  friend bool operator==(const ModelEntry&, const ModelEntry&) = default;
};

struct SlashCommand {
  std::string name;
  std::string description;
  std::string argument_hint;
  bool custom = false;  // defined by the user rather than built into the agent

  friend bool operator==(const SlashCommand&, const SlashCommand&) = default;
};

// "<instance>:<id>": the key of the favorites, hidden_models, model_order, default_model and
// text_model settings. The id may itself hold colons; a key is split at its first one.
std::string model_key(const ModelEntry& model);
std::string model_key(const std::string& instance, const std::string& id);

// Offered when nothing more specific is known: low, medium, high, xhigh, max.
const std::vector<ReasoningLevel>& standard_effort_levels();

}  // namespace qc::catalog
