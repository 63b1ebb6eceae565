#pragma once
// A thinking-effort level, ordered from least to most effort.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qc {

enum class ReasoningLevel : std::uint8_t { Off, Minimal, Low, Medium, High, Xhigh, Max };

inline constexpr std::array<ReasoningLevel, 7> kAllReasoningLevels{
    ReasoningLevel::Off,  ReasoningLevel::Minimal, ReasoningLevel::Low, ReasoningLevel::Medium,
    ReasoningLevel::High, ReasoningLevel::Xhigh,   ReasoningLevel::Max};

std::string_view wire_name(ReasoningLevel level);
std::string_view label(ReasoningLevel level);
// Whole-text, case-sensitive match with the seven level names; "default" is no level.
std::optional<ReasoningLevel> parse_reasoning_level(std::string_view text);

}  // namespace qc
