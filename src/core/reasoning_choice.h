#pragma once
// The reasoning setting of a thread (and of the default_reasoning setting).

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/reasoning_level.h"

namespace qc {

struct ReasoningChoice {
  enum class Kind : std::uint8_t { Default, Level, Ultracode, Ultrathink };

  Kind kind = Kind::Default;
  ReasoningLevel level = ReasoningLevel::Off;  // meaningful only for Kind::Level

  static constexpr ReasoningChoice default_choice() { return {}; }
  static constexpr ReasoningChoice of_level(ReasoningLevel l) { return {Kind::Level, l}; }
  static constexpr ReasoningChoice ultracode() { return {Kind::Ultracode, ReasoningLevel::Off}; }
  static constexpr ReasoningChoice ultrathink() { return {Kind::Ultrathink, ReasoningLevel::Off}; }

  constexpr bool is_level() const { return kind == Kind::Level; }
  friend constexpr bool operator==(const ReasoningChoice& a, const ReasoningChoice& b) {
    return a.kind == b.kind && (a.kind != Kind::Level || a.level == b.level);
  }
};

// Shown to the user for the Ultracode choice (offered for Claude only, like Ultrathink).
inline constexpr std::string_view kUltracodeDescription = "xhigh effort plus multi-agent workflow orchestration";

// "default", "ultracode", "ultrathink", or the level's wire name.
std::string_view wire_name(const ReasoningChoice& choice);
std::string_view label(const ReasoningChoice& choice);
// "default", "ultracode" and "ultrathink" give those variants; any other text must be a level name.
std::optional<ReasoningChoice> parse_reasoning_choice(std::string_view text);

// The effort an agent is told for a choice: a level gives that level, Ultracode gives xhigh,
// Default and Ultrathink give none (the agent or the model decides).
std::optional<ReasoningLevel> effort_level(const ReasoningChoice& choice);

}  // namespace qc
