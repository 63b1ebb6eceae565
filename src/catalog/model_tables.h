#pragma once
// The model-name tables: which Claude model ids default to which effort, which are new, which
// offer Ultracode, how provider names are written, and what each jcode route method means.
// Everything that changes when a vendor ships a model lives here, as data.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/reasoning_level.h"

namespace qc::catalog {

// A test of a Claude model's base id (its resolved id without "[1m]"): a prefix, or the whole id.
struct IdPattern {
  enum class Match { Prefix, Exact };
  Match match;
  std::string_view text;
  bool matches(std::string_view id) const {
    return match == Match::Exact ? id == text : id.substr(0, text.size()) == text;
  }
};

struct DefaultLevelRow {
  IdPattern pattern;
  std::optional<ReasoningLevel> level;  // none: the model has no default effort
};

// First match wins; an id that matches no row defaults to high.
std::span<const DefaultLevelRow> claude_default_level_table();
// Models that offer the Ultracode choice.
std::span<const IdPattern> claude_ultracode_table();
// Models that carry the "NEW" tag.
std::span<const IdPattern> claude_new_model_table();

// Provider-name pieces written specially ("ai" as "AI", "openai" as "OpenAI", …).
struct ProviderWord {
  std::string_view piece;
  std::string_view written;
};
std::span<const ProviderWord> provider_word_table();

// One kind of jcode route, by its "api_method".
struct JcodeRouteMethod {
  std::string_view api_method;
  std::string_view label;               // the id's prefix before ":"
  std::string_view description_suffix;  // after "{provider} · "; empty: the provider alone
  std::vector<ReasoningLevel> efforts;
};
std::span<const JcodeRouteMethod> jcode_route_methods();
// The efforts of OpenRouter routes, whose ids are made differently (see jcode_routes.h).
const std::vector<ReasoningLevel>& jcode_openrouter_efforts();

}  // namespace qc::catalog
