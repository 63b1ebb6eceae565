#pragma once
// What a model's name tells: Claude's default effort, the "NEW" tag and Ultracode; provider
// names in words; a model's label in the settings' option lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/model_entry.h"

namespace qc::catalog {

struct ModelTraits {
  std::optional<ReasoningLevel> default_level;
  bool is_new = false;
  bool ultracode = false;
  friend bool operator==(const ModelTraits&, const ModelTraits&) = default;
};

// Nothing for a model that is not Claude's. Read from the resolved id (else the id) without
// its trailing "[1m]"s, by the tables of model_tables.h.
ModelTraits claude_model_traits(const ModelEntry& model);

// The pieces of a provider name between "-" and "_" (empty pieces kept), each written as a
// word: "openai-codex" gives "OpenAI", "Codex".
std::vector<std::string> provider_display_words(std::string_view text);
// The words joined with single blanks.
std::string provider_display_name(std::string_view text);

// "{name} · {description}" for Pi and jcode, "{name} (legacy)" for a legacy Claude model,
// else the name.
std::string model_option_label(const ModelEntry& model);

// The first character in upper case by the Unicode rule (which may give several), the rest as is.
std::string upper_first(std::string_view text);

}  // namespace qc::catalog
